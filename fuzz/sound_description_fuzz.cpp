// The sound description reader and synthesiser: any text is a bounded clip or one error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = engine::synthesizeClip(std::string_view(reinterpret_cast<const char*>(data), size), error);
    // At most 10 s at 96 kHz, mono.
    if (clip && clip->samples.size() > 10u * 96000u + 96000u) std::abort();
    return 0;
}
