// Where scenes come from: the scene list by build index (0 the main menu, 1.. the levels),
// and asynchronous loading that replaces the current scene when the load ends.
//
// A load runs in two stages, one per frame, pumped at the start of each frame: first the
// scene file is read and checked (progress stays below 0.9 until that is done, then 0.9),
// then the objects are made and the new scene replaces the old one (done). Reading and
// checking touches no runtime state, so it may run off the main thread where threads exist;
// the headless runner keeps it on the main thread so runs repeat exactly.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Scene;

/// What a SceneSource read and checked, ready to be made into objects.
struct PreparedScene {
    virtual ~PreparedScene() = default;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    /// Display name of the scene at `buildIndex` ("" if there is none).
    virtual std::string sceneName(int buildIndex) const = 0;
    /// Reads and checks the scene. Null with `error` set when the scene cannot be used.
    virtual std::unique_ptr<PreparedScene> prepare(int buildIndex, std::string& error) = 0;
    /// Makes the objects of a prepared scene in `scene` (main thread).
    virtual bool instantiate(PreparedScene& prepared, Scene& scene, std::string& error) = 0;
};

/// An asynchronous load as the menus see it.
struct LoadOperation {
    int buildIndex = -1;
    float progress = 0.0f;  ///< 0 to 0.9 while loading
    bool done = false;
    bool failed = false;    ///< done, but the scene could not be loaded (see error); the old scene stays
    std::string error;
};

}  // namespace engine
