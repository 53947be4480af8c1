// AnimationSystem: the Animators of one scene, stepped by the animation module once per
// frame in creation order (frame step 6). Animators join in onEnable and leave in
// onDisable (or when destroyed with their scene), so only active ones are on the list.
#pragma once

#include <vector>

#include "engine/core/scene.h"

namespace engine {

class Animator;

class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene) : scene_(scene) {}

    void add(Animator& a);
    void remove(Animator& a);
    /// Steps every active Animator by the scaled frame time `dt`.
    void animate(float dt);
    /// The registered Animators in creation order (entries may be null during animate).
    const std::vector<Animator*>& animators() const { return list_; }
    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    std::vector<Animator*> list_;
    std::vector<Animator*> pending_;  // joined while animate ran
    int depth_ = 0;          // > 0 while animate runs: removals null their entry
    bool holes_ = false;
};

}  // namespace engine
