// Scene files: the JSON format of scenes and prefabs, the scene list, and the level check
// (docs/scene-format.md). Loading runs in two stages, as SceneSource asks: prepare() reads,
// parses and checks every file of a scene (prefabs included) and resolves its references
// without touching the runtime; instantiate() makes the objects on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene_source.h"

namespace engine {

class Runtime;
class Scene;

/// One problem found in a content file.
struct SceneError {
    std::string file;     ///< path relative to the content folder
    std::string pointer;  ///< JSON pointer of the place ("" for the whole file)
    int line = 0;         ///< 1-based line, 0 when unknown
    std::string message;
    std::size_t more = 0;  ///< > 0: this entry stands for that many further errors of the file
    /// "level03.json:12 /objects/4/components/1: unknown field ..."
    std::string text() const;
};

/// The scenes listed in <contentDir>/scenes.json, loaded from their files. Never null: a
/// missing or broken list gives a source without scenes whose prepare() says why.
std::shared_ptr<SceneSource> makeSceneSource(Runtime& runtime, const std::string& contentDir);

/// A source over the given scene files (relative to contentDir); build index i is files[i].
/// For tests and tools that load scenes the list does not name.
std::shared_ptr<SceneSource> makeSceneSource(Runtime& runtime, const std::string& contentDir,
                                             std::vector<std::string> files);

/// Reads the scene file `file` (relative to contentDir) and makes its objects in `scene`,
/// which should be new and not yet started. Returns every error; empty when it loaded.
std::vector<SceneError> loadSceneFile(Runtime& runtime, const std::string& contentDir, const std::string& file,
                                      Scene& scene);

/// The scene files named by <contentDir>/scenes.json, in build-index order; problems with
/// the list itself are added to `errors`.
std::vector<std::string> readSceneList(const std::string& contentDir, std::vector<SceneError>& errors);

/// Checks every scene of the scene list (or the given files): parse, prefabs, component
/// and field names and types, references, files named by asset fields. Returns every error
/// found. A given file may be a scene, a prefab or a scene list, relative to contentDir or
/// a path on disk inside it.
std::vector<SceneError> checkContent(Runtime& runtime, const std::string& contentDir, const std::vector<std::string>& files = {});

/// A JSON Schema of the scene format, generated from the registry.
std::string makeSchema(const ComponentRegistry& registry);

}  // namespace engine
