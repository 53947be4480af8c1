// Module: an engine subsystem (physics, animation, interface, audio, rendering) that takes
// part in the frame. The runtime calls the modules in the order they were added, at the
// places of the frame given below; a module keeps its per-scene state as a SceneSystem.
#pragma once

#include <vector>

#include "engine/core/input.h"

namespace engine {

class Runtime;
class Scene;

class Module {
public:
    virtual ~Module() = default;
    /// Frame step 1: this frame's input events (touch identifiers already assigned).
    virtual void dispatchInput(Scene&, const std::vector<InputEvent>&) {}
    /// Frame step 3, once per physics step, after every component's onPhysicsStep:
    /// step the world by `dt` and deliver trigger enter/leave.
    virtual void physicsStep(Scene&, float) {}
    /// Frame step 6: advance animation by the scaled frame time.
    virtual void animate(Scene&, float) {}
    /// Frame step 7 and after: output (rendering, sound mixing).
    virtual void present(Runtime&) {}
    /// The scene is about to be destroyed.
    virtual void sceneEnding(Scene&) {}
};

}  // namespace engine
