// A check of `game check` that needs the game's tables: every shape of a scene (an object
// with a rigid body and a tag) should have its tag answered by something in the same scene:
// a target pad's entry, a cage's gate, a return zone's test or the ledge that carries the
// riding shape. A tag nothing answers is usually misspelt (the shape then opens no door and
// never comes back from a fall), so it is reported as a warning, with the nearest tag that
// is answered as a suggestion. Warnings do not fail the check: a decorative shape may be
// meant to be answered by nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/scenefile/scene_files.h"

namespace engine { class Scene; }

namespace app {

/// The tags a component of class `className` answers ("" entries never); empty for classes
/// that answer none. `component` is the made component (pads list their own entries).
std::vector<std::string> tagsAnsweredBy(const engine::Component& component);

/// Warnings for the shapes of `scene` (read from `file`) whose tags nothing in it answers.
void checkShapeTags(const engine::Scene& scene, const std::string& file, std::vector<engine::SceneError>& warnings);

/// The closest of `candidates` to `word` within two edits, or "".
std::string closestTag(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace app
