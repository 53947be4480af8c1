// The animation controller reader: any text is a controller or one error, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/controller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::parseController(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
