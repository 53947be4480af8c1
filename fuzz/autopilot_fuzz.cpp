// The autopilot script reader: any text is a script or one error.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/autopilot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    app::Autopilot::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    return 0;
}
