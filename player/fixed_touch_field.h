// FixedTouchField: the camera drag field. While a pointer holds it, TouchDist is how far
// that pointer moved since the previous frame, in screen pixels (a per-frame displacement,
// not a velocity). Only TouchDist.x has a reader (the orbit input).
//
// The field follows its own finger: every frame it looks the holding pointer up by its
// identifier in the current touch list (a mouse pointer, negative, reads the mouse
// position). Other fingers landing on or lifting off the screen never move the drag: a
// second finger that presses the field while it is held waits, and takes the drag over,
// from where it is then, only when the holding finger lifts; a release by any other finger
// ends nothing. A holding finger that is not in the touch list moves the drag by nothing.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

namespace game {

class FixedTouchField : public engine::Component {
public:
    glm::vec2 TouchDist{0.0f};   ///< pixels moved since the previous frame; (0, 0) while not held
    glm::vec2 PointerOld{0.0f};  ///< the holding pointer's position as last sampled, pixels
    int PointerId = 0;           ///< identifier of the pointer that holds the field
    bool Pressed = false;        ///< true from the press until the holding pointer's release

    void onPointerDown(const engine::PointerEvent& e) override;
    /// The holding pointer's release hands the drag to a waiting finger or ends it; PointerId,
    /// PointerOld and TouchDist are left as they are then, and the next frame clears TouchDist.
    void onPointerUp(const engine::PointerEvent& e) override;
    void onFrame() override;

private:
    /// Where pointer `id` is now: the touch with that identifier, or the mouse for a
    /// negative one; nothing for a finger that is not on the screen.
    std::optional<glm::vec2> positionOf(int id) const;
    std::vector<int> waiting_;  ///< fingers that pressed the field while it was held, in order
};

}  // namespace game
