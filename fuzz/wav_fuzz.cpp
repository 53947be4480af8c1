// The WAV reader: any bytes are a clip or one error, and never read past the end.
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::decodeWav(std::span(data, size), error);
    return 0;
}
