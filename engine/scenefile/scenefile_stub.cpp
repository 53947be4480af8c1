// Placeholder until the scene file loader lands.
namespace engine {}
#include "engine/scenefile/scene_files.h"

namespace engine {
std::string SceneError::text() const { return file + " " + pointer + ": " + message; }
std::shared_ptr<SceneSource> makeSceneSource(Runtime&, const std::string&) { return nullptr; }
// The empty list comes back without any content having been looked at, so here it means nothing
// was checked, not that no errors exist.
std::vector<SceneError> checkContent(Runtime&, const std::string&, const std::vector<std::string>&) { return {}; }
std::string makeSchema(const ComponentRegistry&) { return "{}\n"; }
}  // namespace engine
