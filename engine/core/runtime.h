// Runtime: owns the current scene, time, input, log, storage, the component registry, the
// engine modules and the services, and runs one frame at a time in this order:
//
//   0. pending scene loads advance (a finished load replaces the scene here);
//   1. platform events: input state, then UI dispatch by the modules;
//   2. activation of components that became active (before their first frame);
//   3. physics: the scaled frame time is accumulated; for each whole physics step every
//      onPhysicsStep runs, then the modules step the world and deliver trigger events;
//   4. every active component's onFrame;
//   5. routines resume (whatever the time scale);
//   6. animation;
//   7. objects destroyed during the frame go, the quit path runs if a quit was asked for;
//      modules present (render, mix).
//
// Components reach the runtime through their scene; there is no global runtime.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_source.h"
#include "engine/core/storage.h"
#include "engine/core/time.h"

namespace engine {

/// A routine step: returns true to be resumed again next frame, false when finished.
using RoutineStep = std::function<bool()>;

class Runtime {
public:
    explicit Runtime(std::string dataDir = Storage::defaultDataDir());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Storage& storage() { return storage_; }
    ComponentRegistry& registry() { return registry_; }

    /// Screen size in pixels, as the platform reported it for this frame.
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 s) { screenSize_ = s; }

    // --- modules and services -------------------------------------------------------------
    Module& addModule(std::unique_ptr<Module> m);
    template <class M>
    M* findModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    /// Runtime-wide services by type (audio device, advertising, ...).
    template <class S>
    void setService(std::shared_ptr<S> s) { services_[std::type_index(typeid(S))] = std::move(s); }
    template <class S>
    S* service() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // --- scenes --------------------------------------------------------------------------
    Scene* scene() { return scene_.get(); }
    void setSceneSource(std::shared_ptr<SceneSource> src) { source_ = std::move(src); }
    SceneSource* sceneSource() const { return source_.get(); }
    /// Makes an empty scene current (tests and tools build their own scenes in C++).
    Scene& newScene(std::string name = "scene", int buildIndex = -1);
    /// Makes `scene` current, destroying the old one, and starts it. Called during a frame
    /// (from a component), the swap happens at the start of the next frame.
    void setScene(std::unique_ptr<Scene> scene);
    /// Loads the scene at `buildIndex` now. False with the reason in `error`.
    bool loadSceneNow(int buildIndex, std::string& error);
    /// Starts an asynchronous load that replaces the current scene when it ends.
    std::shared_ptr<LoadOperation> beginSceneLoad(int buildIndex);

    // --- routines and quitting --------------------------------------------------------------
    /// Runs the first step of a routine now, then one step per frame until it returns false
    /// or its owner is destroyed.
    void startRoutine(Component& owner, RoutineStep step);
    std::size_t routineCount() const { return routines_.size(); }
    /// Asks the application to quit at the end of the frame, where the quit path runs.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    /// The quit path: the current scene's active components get onQuit (the profile store
    /// writes its file), once per run however often it is called, and the quit counts as
    /// requested. Every orderly end goes through here: a quit() at the end of its frame,
    /// and the backend or the application for a closed window, SIGTERM/SIGINT, or a web
    /// page being hidden. Call it between frames, not from inside a component's step.
    void runQuitPath();
    bool quitPathRan() const { return quitDelivered_; }

    // --- the frame -------------------------------------------------------------------------
    /// Runs one frame of `unscaledDt` seconds with the given platform events.
    void frame(float unscaledDt, const std::vector<InputEvent>& events = {});
    /// Runs frames until `pred` is true or `maxFrames` ran; true when pred became true.
    bool runUntil(const std::function<bool()>& pred, int maxFrames, float dt = 1.0f / 60.0f);
    /// Physics steps run in the last frame.
    int lastPhysicsSteps() const { return lastSteps_; }

    /// Longest frame time the simulation accepts; longer frames are cut to it.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

private:
    struct Routine {
        Ref<Component> owner;
        RoutineStep step;
    };
    struct PendingLoad {
        std::shared_ptr<LoadOperation> op;
        std::unique_ptr<PreparedScene> prepared;
    };
    void pumpLoads();
    void runRoutines();

    Time time_;
    Log log_;
    Input input_;
    Storage storage_;
    ComponentRegistry registry_;
    glm::vec2 screenSize_{1280, 720};

    std::vector<std::unique_ptr<Module>> modules_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::shared_ptr<SceneSource> source_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pendingScene_;  // set during a frame; swapped in at the next one
    bool inFrame_ = false;
    std::vector<PendingLoad> loads_;
    std::vector<Routine> routines_;
    double accumulator_ = 0.0;
    int lastSteps_ = 0;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
};

}  // namespace engine
