#include "player/fixed_touch_field.h"

#include "engine/core/runtime.h"

namespace game {

void FixedTouchField::onPointerDown(const engine::PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::onPointerUp(const engine::PointerEvent&) { Pressed = false; }

void FixedTouchField::onFrame() {
    if (!Pressed) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    const engine::Input& input = runtime().input();
    glm::vec2 now = (PointerId >= 0 && PointerId < input.touchCount())
                        ? input.touches()[static_cast<std::size_t>(PointerId)].position
                        : input.mousePosition();
    TouchDist = now - PointerOld;
    PointerOld = now;
}

}  // namespace game
