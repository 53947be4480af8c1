// The orbit input family: one component on the character (or, in the main menu, on the
// object the camera circles) that every frame
//   1. copies the two pose buttons into the character's magnet flags,
//   2. copies the on-screen joystick into the user control's walking input,
//   3. turns its orbit angle by the touch field's horizontal drag (not scaled by frame time:
//      the drag is already a per-frame displacement, so the turn per pixel is the same at
//      any frame rate),
//   4-6. puts the scene's main camera at P + R(angle)·offset and turns it, without roll, to
//      look at P + (0, height, 0), P being this object's world position. Added: solid level
//      geometry between the object and that spot pulls the camera in along the way
//      (camera_pull_in.h), so it never ends inside or behind a wall.
//
// Members differ only in the constants and columns of the manifest (orbit_inputs.inl):
// whether they have pose buttons, how they read the joystick, offset, look-at height and
// default speed. A member without pose buttons has no Button/Button2 fields and leaves the
// magnet flags alone; the fixed-step member has no joystick either, and turns by
// CameraAngleSpeed every frame instead of by the drag.
//
// The main camera is looked up anew every frame; no reference to it is kept. A missing
// reference ends that frame's work at the step that needs it; the steps before keep their
// effect, and the next frame starts again from step 1.
#pragma once

#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/joystick.h"
#include "player/fixed_button.h"
#include "player/fixed_touch_field.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"

namespace game {

/// How a member gets its walking input and its orbit turn.
enum class OrbitSteer {
    RawAndSnapRule,  ///< joystick raw vector, snap rule applied here; turn by drag
    JoystickValues,  ///< joystick horizontal()/vertical(); turn by drag
    FixedStep,       ///< no joystick, no drag: turns CameraAngleSpeed degrees every frame
};

struct OrbitVec3 {
    float x, y, z;
};

/// One row of the manifest.
struct OrbitRow {
    const char* name;        ///< class name, as scene files give it
    bool poseButtons;        ///< Button/Button2 drive the magnet flags
    OrbitSteer steer;
    OrbitVec3 offset;        ///< camera offset from the object at angle 0, world units
    float lookAtHeight;      ///< look-at point above the object, world units
    float defaultSpeed;      ///< CameraAngleSpeed when created
};

/// Steps 4-6: places the scene's main camera on the orbit. False when there is no main camera.
bool placeOrbitCamera(engine::Object& target, const OrbitRow& row, float cameraAngle);

/// The fields every member has (in the game's field order after the joystick and buttons).
struct OrbitCommonFields {
    engine::Ref<FixedTouchField> TouchField;
    engine::Ref<ThirdPersonUserControl> Control;  ///< found on the same object at activation
    engine::Ref<ThirdPersonCharacter> Control2;   ///< found on the same object at activation
    float CameraAngle = 0.0f;       ///< degrees; never wrapped or clamped
    float CameraAngleSpeed = 0.2f;  ///< degrees per pixel of drag (fixed step: per frame)
};
struct OrbitJoystickField {
    engine::Ref<engine::Joystick> LeftJoystick;
};
struct OrbitPoseFields {
    engine::Ref<FixedButton> Button;
    engine::Ref<FixedButton> Button2;
};
struct OrbitNoJoystick {};
struct OrbitNoPoseButtons {};

/// The one implementation. `Member` is the named class of a manifest row (it has a static
/// constexpr OrbitRow `row`); Poses and Steer repeat that row's columns so the field set
/// can be chosen while Member is still incomplete.
template <class Member, bool Poses, OrbitSteer Steer>
class OrbitInput : public engine::Component,
                   public OrbitCommonFields,
                   public std::conditional_t<Steer != OrbitSteer::FixedStep, OrbitJoystickField, OrbitNoJoystick>,
                   public std::conditional_t<Poses, OrbitPoseFields, OrbitNoPoseButtons> {
public:
    static constexpr bool kHasPoseButtons = Poses;
    static constexpr bool kHasJoystick = Steer != OrbitSteer::FixedStep;
    static constexpr OrbitSteer kSteer = Steer;

    OrbitInput() {
        static_assert(Member::row.poseButtons == Poses && Member::row.steer == Steer,
                      "the class's columns must match its manifest row");
        CameraAngleSpeed = Member::row.defaultSpeed;
    }

    void onActivate() override {
        Control = object().template find<ThirdPersonUserControl>();
        Control2 = object().template find<ThirdPersonCharacter>();
    }

    void onFrame() override {
        if constexpr (Poses) {
            if (!this->Button || !Control2) return;
            Control2->m_magnet = this->Button->Pressed;
            if (!this->Button2) return;
            Control2->m_magnet2 = this->Button2->Pressed;
        }
        if constexpr (Steer != OrbitSteer::FixedStep) {
            if (!this->LeftJoystick || !Control) return;
            const engine::Joystick& js = *this->LeftJoystick;
            if constexpr (Steer == OrbitSteer::RawAndSnapRule) {
                glm::vec2 raw = js.rawInput();
                Control->Hinput = js.snapX ? engine::Joystick::snapRule(raw.x, engine::Joystick::SnapHorizontal, raw, js.axisOptions)
                                           : raw.x;
                Control->Vinput = js.snapY ? engine::Joystick::snapRule(raw.y, engine::Joystick::SnapVertical, raw, js.axisOptions)
                                           : raw.y;
            } else {
                Control->Hinput = js.horizontal();
                Control->Vinput = js.vertical();
            }
            if (!TouchField) return;
            CameraAngle = CameraAngle + TouchField->TouchDist.x * CameraAngleSpeed;
        } else {
            CameraAngle = CameraAngle + CameraAngleSpeed;
        }
        placeOrbitCamera(object(), Member::row, CameraAngle);
    }
};

}  // namespace game
