// The checks of `game check` that need the game's own rules, beyond what the scene format
// can tell: each scene is made (not started) and its components are inspected for what they
// will need at run time.
//
//  - a door cue without an audio source on its object (it could never sound);
//  - a target pad without an animation controller (it would ignore every shape), without a
//    trigger collider (nothing would ever enter it), or whose controller file declares none
//    of the parameters the pad drives (its door would never move);
//  - a carry controller (plain or caged) without its take button or its throw button.
//
// Each error names the file, the object path and what is missing. Scenes that cannot be
// made are skipped: the content check reports them already.
#pragma once

#include <string>
#include <vector>

#include "engine/scenefile/scene_files.h"

namespace engine { class Runtime; }

namespace app {

/// The game-rule errors of the scenes in the scene list, or of the given files (scenes,
/// scene lists; prefabs are skipped, a scene completes them).
/// Warnings (shape tags nothing answers, shape_tag_check.h) go to `warnings` when given.
std::vector<engine::SceneError> checkGameRules(engine::Runtime& runtime, const std::string& contentDir,
                                               const std::vector<std::string>& files = {},
                                               std::vector<engine::SceneError>* warnings = nullptr);

}  // namespace app
