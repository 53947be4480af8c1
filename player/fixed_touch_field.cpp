/*
 * Turns presses and releases into one drag with a single owning finger. The pointer events only
 * settle who owns the drag and where it is measured from; onFrame then samples the owner once per
 * frame. Later fingers queue in waiting_ in the order they pressed.
 */
#include "player/fixed_touch_field.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace game {

std::optional<glm::vec2> FixedTouchField::positionOf(int id) const {
    const engine::Input& input = runtime().input();
    if (id < 0) return input.mousePosition();
    for (const engine::Touch& t : input.touches())
        if (t.id == id) return t.position;
    return std::nullopt;
}

void FixedTouchField::onPointerDown(const engine::PointerEvent& e) {
    // The last test lets a new press take over when the owner has already vanished from the touch
    // list.
    if (Pressed && e.pointerId != PointerId && positionOf(PointerId)) {
        waiting_.push_back(e.pointerId);  // a drag in progress keeps its finger
        return;
    }
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
    waiting_.clear();
}

void FixedTouchField::onPointerUp(const engine::PointerEvent& e) {
    std::erase(waiting_, e.pointerId);
    if (!Pressed || e.pointerId != PointerId) return;
    while (!waiting_.empty()) {
        const int next = waiting_.front();
        // Removed before the lookup, so a finger no longer on the screen is skipped for good.
        waiting_.erase(waiting_.begin());
        if (auto at = positionOf(next)) {
            PointerId = next;
            PointerOld = *at;  // from where that finger is now: no jump
            return;
        }
    }
    Pressed = false;
}

void FixedTouchField::onFrame() {
    if (!Pressed) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    const std::optional<glm::vec2> now = positionOf(PointerId);
    if (!now) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    TouchDist = *now - PointerOld;
    PointerOld = *now;
}

}  // namespace game
