#include "player/register.h"

#include "engine/core/registry.h"
#include "player/animatormagnet.h"
#include "player/fixed_button.h"
#include "player/fixed_touch_field.h"
#include "player/orbit_inputs.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"

namespace game {

void registerPlayerComponents(engine::ComponentRegistry& registry) {
    // The controls' fields are run-time state that a press starts from false; none is scene data.
    registry.add<FixedButton>("FixedButton").summary("Hold button: Pressed (= Paressed = up = down) while held");
    registry.add<FixedTouchField>("FixedTouchField").summary("Camera drag field: TouchDist is the drag since the last frame");

    // Hinput/Vinput are written by the orbit input every frame; m_Character and m_Cam are found at activation.
    registry.add<ThirdPersonUserControl>("ThirdPersonUserControl")
        .summary("Camera-relative walking: the walking input to a world-space move each physics step");

    using C = ThirdPersonCharacter;
    registry.add<C>("ThirdPersonCharacter")
        .field("m_MovingTurnSpeed", &C::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &C::m_StationaryTurnSpeed)
        .field("m_JumpPower", &C::m_JumpPower)
        .field("m_GravityMultiplier", &C::m_GravityMultiplier)
        .field("m_RunCycleLegOffset", &C::m_RunCycleLegOffset)
        .field("m_MoveSpeedMultiplier", &C::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &C::m_AnimSpeedMultiplier)
        .field("m_GroundCheckDistance", &C::m_GroundCheckDistance)
        .summary("Locomotion: ground check, turning, jumping, crouching, animation parameters, root-motion speed");

    registry.add<animatormagnet>("animatormagnet").summary("No fields, no behaviour");

    registerOrbitInputs(registry);
}

}  // namespace game
