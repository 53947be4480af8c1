// ThirdPersonUserControl: turns the walking input the orbit input writes (Hinput, Vinput)
// into a world-space move relative to the main camera, once per physics step, and hands it
// to the locomotion component on the same object.
//
// The camera is looked up once, at activation. Without a main camera then, the control logs
// a warning and walks relative to the world axes for the rest of the scene, even if a main
// camera appears later. A jump request from the virtual button "Jump" is latched across
// frames until the next physics step consumes it, whether or not a jump happens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class ThirdPersonCharacter;

class ThirdPersonUserControl : public engine::Component {
public:
    /// Logged (warning level, the character's object as context) when there is no main camera.
    static constexpr const char* kNoCameraWarning =
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
        "for camera-relative controls.";

    engine::Ref<ThirdPersonCharacter> m_Character;  ///< found on the same object at activation
    engine::Ref<engine::Object> m_Cam;              ///< the main camera's object at activation, or none
    glm::vec3 m_CamForward{0.0f};  ///< the camera's forward flattened onto the ground plane
    glm::vec3 m_Move{0.0f};        ///< the last world-space move request
    bool m_Jump = false;           ///< a jump request latched since the last physics step
    float Hinput = 0.0f;           ///< sideways walking input, -1 to 1
    float Vinput = 0.0f;           ///< forward walking input, -1 to 1

    void onActivate() override;
    void onFrame() override;
    /// The move step.
    void onPhysicsStep() override;
};

}  // namespace game
