/*
 * Holds the single list of class-wide values and walks it to reset, count, look up or visit them
 * through each entry's stored closures.
 */
#include "engine/core/class_value.h"

namespace engine {

namespace detail {
std::vector<ClassValueEntry>& classValueEntries() {
    // Built on the first call, so values constructed during static initialisation in other source
    // files can register in any order.
    static std::vector<ClassValueEntry> entries;
    return entries;
}
}  // namespace detail

void resetClassValues() {
    for (auto& e : detail::classValueEntries()) e.reset();
}

std::size_t classValueCount() { return detail::classValueEntries().size(); }

bool readClassValue(std::string_view owner, std::string_view name, double& out) {
    for (auto& e : detail::classValueEntries())
        if (owner == e.owner && name == e.name) {
            out = e.read();
            return true;
        }
    return false;
}

void forEachClassValue(const std::function<void(const char*, const char*, double)>& f) {
    for (auto& e : detail::classValueEntries()) f(e.owner, e.name, e.read());
}

}  // namespace engine
