/*
 * Answers which levels are open, finished or built, and turns scene names into titles. A level's
 * unlock record also stands for the previous level being finished, so one saved value answers both
 * questions.
 */
#include "progression/level_progress.h"

#include <cctype>

#include "engine/core/scene_source.h"

namespace game {

bool levelUnlocked(const saveunlock& record, int level) {
    if (level == 1) return true;
    if (level < 2 || level > kLastLevel) return false;
    return record.level(level) == 1;
}

// The last level has no successor to record it, so it never counts as finished.
bool levelFinished(const saveunlock& record, int level) {
    return level >= 1 && level < kLastLevel && levelUnlocked(record, level + 1);
}

// With 2 and 5 unlocked but 5 not built, the result is 2.
int continueLevel(const saveunlock& record, const std::function<bool(int)>& built) {
    for (int n = kLastLevel; n >= 2; --n)
        if (levelUnlocked(record, n) && built(n)) return n;
    return 1;
}

namespace {

// The length of the "Level N" prefix of `name` when it names level `level` and is
// followed by ':' or the end, else 0.
std::size_t levelPrefix(const std::string& name, int level) {
    const std::string prefix = "Level " + std::to_string(level);
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    // Keeps "Level 12" from matching level 1, since '2' follows the prefix.
    if (name.size() > prefix.size() && name[prefix.size()] != ':') return 0;
    return prefix.size();
}

// The level number a "Level N: ..." name starts with, or 0.
int leadingLevel(const std::string& name) {
    const std::string word = "Level ";
    if (name.compare(0, word.size(), word) != 0) return 0;
    int n = 0;
    for (std::size_t i = word.size(); i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        n = n * 10 + (name[i] - '0');
        // Stops long digit runs before n can overflow.
        if (n > 1000) return 0;
    }
    return n;
}

}  // namespace

bool namesLevel(const std::string& sceneName, int level) { return level > 0 && levelPrefix(sceneName, level) > 0; }

bool levelBuilt(const engine::SceneSource& scenes, int level) {
    // The level number is also the scene index, so scene 0 is never a level.
    return level > 0 && level < scenes.sceneCount() && namesLevel(scenes.sceneName(level), level);
}

std::string levelTitle(const std::string& sceneName) {
    const int n = leadingLevel(sceneName);
    // "Level 03" parses as 3 but lacks the prefix "Level 3", so it is returned unchanged.
    const std::size_t len = n > 0 ? levelPrefix(sceneName, n) : 0;
    if (len == 0) return sceneName;
    std::size_t rest = len;
    if (rest < sceneName.size() && sceneName[rest] == ':') ++rest;
    while (rest < sceneName.size() && sceneName[rest] == ' ') ++rest;
    std::string title = sceneName.substr(0, len);
    if (rest < sceneName.size()) title += " \u00b7 " + sceneName.substr(rest);
    return title;
}

}  // namespace game
