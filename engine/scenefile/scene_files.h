// Scene files: the JSON format of scenes and prefabs, the scene list, and the level check.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene_source.h"

namespace engine {

class Runtime;

/// One problem found in a content file.
struct SceneError {
    std::string file;     ///< path relative to the content folder
    std::string pointer;  ///< JSON pointer of the place ("" for the whole file)
    int line = 0;         ///< 1-based line, 0 when unknown
    std::string message;
    /// "level03.json:12 /objects/4/components/1: unknown field ..."
    std::string text() const;
};

/// The scenes listed in <contentDir>/scenes.json, loaded from their files.
std::shared_ptr<SceneSource> makeSceneSource(Runtime& runtime, const std::string& contentDir);

/// Checks every scene of the scene list (or the given files): parse, prefabs, component
/// and field names and types, references. Returns every error found.
std::vector<SceneError> checkContent(Runtime& runtime, const std::string& contentDir, const std::vector<std::string>& files = {});

/// A JSON Schema of the scene format, generated from the registry.
std::string makeSchema(const ComponentRegistry& registry);

}  // namespace engine
