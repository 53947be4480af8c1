// ThirdPersonCharacter: the character's locomotion. The user control calls Move once per
// physics step with a world-space move request; Move checks the ground, turns the
// character, handles jumping, falling and crouching, and sets the animation controller's
// parameters. The walking speed comes from the animation: onRootMotion turns the root
// position change of each animation step into the rigid body's velocity, so the animation's
// root motion never moves the object directly and its root rotation is not used.
//
// The rigid body, capsule and animation controller are found on the same object at
// activation. When one is missing, each internal operation stops at the step that needs
// it; what it did before stands, and the next Move starts again from the beginning.
//
// The magnet flags only drive the "magnet" and "magnet2" parameters: they change neither
// movement nor physics.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class CapsuleCollider;
class RigidBody;
}  // namespace engine

namespace game {

class ThirdPersonCharacter : public engine::Component {
public:
    // --- tuning, set by the scene --------------------------------------------------------
    float m_MovingTurnSpeed = 360.0f;     ///< turn speed factor at full forward amount
    float m_StationaryTurnSpeed = 180.0f; ///< turn speed factor when not moving forward
    float m_JumpPower = 0.0f;             ///< vertical speed given at a jump, units/s
    float m_GravityMultiplier = 2.0f;     ///< gravity while airborne, multiple of world gravity
    float m_RunCycleLegOffset = 0.2f;     ///< phase offset, in cycles, for the leading leg
    float m_MoveSpeedMultiplier = 1.0f;   ///< scale on the root-motion speed
    float m_AnimSpeedMultiplier = 1.0f;   ///< playback speed while walking on the ground
    float m_GroundCheckDistance = 0.1f;   ///< length of the downward ground ray; changes at run time

    // --- found at activation ---------------------------------------------------------------
    engine::Ref<engine::RigidBody> m_Rigidbody;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::CapsuleCollider> m_Capsule;

    // --- state (other components read it; the orbit input writes the magnet flags) --------
    bool m_IsGrounded = false;
    bool m_magnet = false;   ///< first pose requested
    bool m_magnet2 = false;  ///< second pose requested
    float m_OrigGroundCheckDistance = 0.0f;
    static constexpr float k_Half = 0.5f;
    float m_TurnAmount = 0.0f;     ///< radians, the last turn request
    float m_ForwardAmount = 0.0f;  ///< the last forward amount, -1 to 1
    glm::vec3 m_GroundNormal{0.0f};
    float m_CapsuleHeight = 0.0f;
    glm::vec3 m_CapsuleCenter{0.0f};
    bool m_Crouching = false;

    void onActivate() override;
    void onRootMotion() override;

    /// One locomotion step: `move` is a world-space request of any length.
    void Move(glm::vec3 move, bool crouch, bool jump);

    // Internal operations, in the order Move calls them.
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    void UpdateAnimator(glm::vec3 move);

private:
    /// The sphere cast up through the capsule; true when something is above.
    /// False as well when the rigid body or capsule is missing (`ok` then false).
    bool headroomBlocked(bool& ok);
    float stepTime() const;

    /// Keeps the vertical part of a parent's motion from moving the character twice (see the .cpp).
    void rideWithParent();
    engine::Ref<engine::Object> groundObject_;  ///< what the last ground ray hit, if anything
    engine::Ref<engine::Object> rideParent_;    ///< the parent at the last step, if any
    glm::vec3 rideParentPos_{0.0f};             ///< its world position then
    glm::quat rideParentRot_{1.0f, 0.0f, 0.0f, 0.0f};

    // The short airborne ground ray belongs to the rise of a jump only: from the jump until
    // the character stops rising freely (its vertical speed is no longer above 0, or did not
    // drop since the last step, so something holds it up). Any other airborne moment uses
    // the full ray, so a character resting on ground is always found grounded, whatever its
    // vertical speed.
    bool jumpRising_ = false;
    float jumpRiseSpeed_ = 0.0f;  ///< vertical speed at the last step of the rise, units/s
};

}  // namespace game
