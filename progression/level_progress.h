// What the level select and the main menu show of the player's progress, worked out from the
// unlock record and the scene list:
// - a level is built when the scene at its build index is called "Level N: ..." (levels are
//   added to content/scenes.json one by one; the others are "coming soon");
// - a level is unlocked when it is level 1 or its record value is 1 (other values keep the
//   lock on, as the level select does);
// - a level is finished when the next level is unlocked (finishing N unlocks N + 1), so the
//   last level (20) is never shown as finished: no record says so;
// - Continue goes to the furthest unlocked level that is built (level 1 on a fresh save).
#pragma once

#include <functional>
#include <string>

#include "progression/save_record.h"

namespace engine { class SceneSource; }

namespace game {

constexpr int kLastLevel = 20;

/// True when the level numbered `level` is unlocked in `record` (level 1 always is).
bool levelUnlocked(const saveunlock& record, int level);

/// True when `level` is finished: the next level is unlocked.
bool levelFinished(const saveunlock& record, int level);

/// The level the main menu's Continue starts: the highest unlocked level for which `built`
/// holds; 1 when there is none.
int continueLevel(const saveunlock& record, const std::function<bool(int)>& built);

/// True when `sceneName` names level `level` ("Level 3: The Ferry" for 3).
bool namesLevel(const std::string& sceneName, int level);

/// True when the scene list holds level `level` at its build index.
bool levelBuilt(const engine::SceneSource& scenes, int level);

/// The title shown for a level scene: "Level 3 · The Ferry" for "Level 3: The Ferry"; another
/// scene's name as it stands.
std::string levelTitle(const std::string& sceneName);

}  // namespace game
