// DoorMarker: a small interface mark at the screen's edge toward a door that has just opened
// out of sight. A pad's feedback calls point(); for `showTime` seconds the marker's element
// is placed on an ellipse near the edge of its parent, in the door's direction as seen from
// the main camera, and hidden again while the door is in view. One per HUD.
//
// "In view" is tested against the central square of the view (the vertical field of view
// both ways), so on a portrait screen a door near the side still gets its mark.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class DoorMarker : public engine::Component {
public:
    float showTime = 1.6f;   ///< seconds a mark stays after a door opens
    float edge = 0.42f;      ///< distance of the mark from the centre, fraction of the parent

    /// Shows the mark toward `worldPoint` for showTime seconds.
    void point(const glm::vec3& worldPoint);
    /// True while a mark is showing (the door is out of view and the time has not run out).
    bool showing() const { return showing_; }

    void onActivate() override;
    void onFrame() override;

private:
    glm::vec3 target_{0.0f};
    float left_ = 0.0f;
    bool showing_ = false;
    void show(bool on);
};

/// The first DoorMarker in `scene`, or null.
DoorMarker* findDoorMarker(engine::Scene& scene);

}  // namespace game
