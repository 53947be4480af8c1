// FixedTouchField: the camera drag field. While a pointer holds it, TouchDist is how far
// that pointer moved since the previous frame, in screen pixels (a per-frame displacement,
// not a velocity). Only TouchDist.x has a reader (the orbit input).
//
// The pointer identifier of the press is used as an index into the platform's current touch
// list, not searched for: a mouse pointer (negative identifier) or an identifier not below
// the touch count samples the mouse position instead. This is the game's documented
// behaviour when the first of two fingers is lifted, so it is kept as it stands.
#pragma once

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

namespace game {

class FixedTouchField : public engine::Component {
public:
    glm::vec2 TouchDist{0.0f};   ///< pixels moved since the previous frame; (0, 0) while not held
    glm::vec2 PointerOld{0.0f};  ///< the holding pointer's position as last sampled, pixels
    int PointerId = 0;           ///< identifier of the pointer that pressed the field
    bool Pressed = false;        ///< true from the press until the release

    void onPointerDown(const engine::PointerEvent& e) override;
    /// Leaves PointerId, PointerOld and TouchDist as they are; the next frame clears TouchDist.
    void onPointerUp(const engine::PointerEvent& e) override;
    void onFrame() override;
};

}  // namespace game
