// The animation module and the per-scene list it steps.
#include "engine/anim/anim_module.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"

namespace engine {

// Adding twice has no effect, whether the Animator is already on the list or still pending.
void AnimationSystem::add(Animator& a) {
    if (std::find(list_.begin(), list_.end(), &a) != list_.end()) return;
    if (depth_ > 0) {  // joined during a step: placed after it, stepped from the next frame
        if (std::find(pending_.begin(), pending_.end(), &a) == pending_.end()) pending_.push_back(&a);
        return;
    }
    // Keep creation order even when an Animator is switched off and on again.
    auto at = std::find_if(list_.begin(), list_.end(), [&](Animator* x) { return x && x->serial() > a.serial(); });
    // With serials 1 and 3 listed, serial 2 goes in before 3; a serial above all others goes to
    // the end.
    list_.insert(at, &a);
}

// The pending list is cleaned too, or an Animator that joins and is destroyed within one step
// would be added afterwards as a dangling pointer.
void AnimationSystem::remove(Animator& a) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &a), pending_.end());
    auto it = std::find(list_.begin(), list_.end(), &a);
    if (it == list_.end()) return;
    if (depth_ > 0) {
        *it = nullptr;
        // The entry was nulled rather than erased so that the running loop's index stays valid;
        // this flag tells animate to close the gaps.
        holes_ = true;
    } else {
        list_.erase(it);
    }
}

void AnimationSystem::animate(float dt) {
    ++depth_;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        Animator* a = list_[i];
        if (a && a->activated() && a->isActive()) a->step(dt);
    }
    --depth_;
    // Only the outermost call compacts the list, since an enclosing one would still be indexing
    // it.
    if (depth_ == 0 && holes_) {
        list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
        holes_ = false;
    }
    if (depth_ == 0 && !pending_.empty()) {
        // The depth is 0 here, so add inserts straight into the list by serial instead of filling
        // pending_ again.
        auto joined = std::move(pending_);
        pending_.clear();
        for (Animator* a : joined) add(*a);
    }
}

namespace {
class AnimationModule : public Module {
public:
    void animate(Scene& scene, float dt) override {
        // The system is requested when an Animator is enabled, so a scene may have none and is
        // then skipped.
        if (auto* s = scene.findSystem<AnimationSystem>()) s->animate(dt);
    }
};
}  // namespace

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .summary("Animation controller: parameters, a state machine of clips from a controller file, root motion.");
}

std::unique_ptr<Module> makeAnimationModule() { return std::make_unique<AnimationModule>(); }

}  // namespace engine
