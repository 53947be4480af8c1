/*
 * Works out the content folder anew on each call, so later changes to the override or the
 * environment take effect, and joins relative paths to it.
 */
#include "engine/core/content_path.h"

#include <cstdlib>

namespace engine {

namespace {
std::string& overrideDir() {
    static std::string dir;
    return dir;
}
// Keeps at least one character, so "/" stays the root while "a//" becomes "a".
std::string stripSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

void setContentDir(std::string dir) { overrideDir() = stripSlash(std::move(dir)); }

std::string contentDir() {
    if (!overrideDir().empty()) return overrideDir();
    if (const char* e = std::getenv("SHAPES_CONTENT_DIR"); e && *e) return stripSlash(e);
    if (const char* e = std::getenv("SHAPES_SOURCE_DIR"); e && *e) return stripSlash(e) + "/content";
    return "content";
}

// Leading "./" pairs are dropped repeatedly: "././a.png" becomes "a.png" before joining.
std::string contentPath(std::string_view relative) {
    if (!relative.empty() && relative.front() == '/') return std::string(relative);
    while (relative.size() >= 2 && relative.substr(0, 2) == "./") relative.remove_prefix(2);
    return contentDir() + "/" + std::string(relative);
}

}  // namespace engine
