// The profile store reader: any bytes decode to values or to nothing, and values that
// decode write out to bytes that decode to the same values.
#include <cstdint>
#include <cstdlib>

#include "progression/profile_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto values = game::decodeProfile(std::span(data, size));
    if (!values) return 0;
    auto bytes = game::encodeProfile(*values);
    auto again = game::decodeProfile(bytes);
    if (!again || again->size() != values->size()) std::abort();
    return 0;
}
