#include "puzzle/target_pad.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

void TargetPad::onActivate() { _animator = object().find<engine::Animator>(); }

void TargetPad::onEnter(engine::Collider& other) { apply(other, true); }

void TargetPad::onLeave(engine::Collider& other) { apply(other, false); }

void TargetPad::apply(const engine::Collider& other, bool arrived) {
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    const std::string& tag = other.object().tag();
    // Every entry is compared; tags of one class differ, but the star entries of a
    // four-star pad all drive the same parameter and flag.
    for (const PadEntry& e : entries()) {
        if (tag != e.tag) continue;
        animator->setBool(e.parameter, arrived);
        for (Flag* f : e.flags)
            if (f) *f = arrived;
    }
}

}  // namespace game
