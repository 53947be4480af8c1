#include "engine/core/class_value.h"

namespace engine {

namespace detail {
std::vector<ClassValueEntry>& classValueEntries() {
    static std::vector<ClassValueEntry> entries;
    return entries;
}
}  // namespace detail

void resetClassValues() {
    for (auto& e : detail::classValueEntries()) e.reset();
}

std::size_t classValueCount() { return detail::classValueEntries().size(); }

}  // namespace engine
