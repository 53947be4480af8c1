// The save record reader: any bytes decode to a record or to nothing, and a record that
// decodes writes back to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "progression/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto record = game::decodeRecord(std::span(data, size));
    if (!record) return 0;
    auto again = game::encodeRecord(*record);
    if (size != again.size() || std::memcmp(data, again.data(), size) != 0) std::abort();
    return 0;
}
