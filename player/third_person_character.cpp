#include "player/third_person_character.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

namespace game {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// The controller's parameters set every step, named once (resolved on first use).
const engine::AnimatorParamId kForward{"Forward", engine::ParamType::Float};
const engine::AnimatorParamId kTurn{"Turn", engine::ParamType::Float};
const engine::AnimatorParamId kCrouch{"Crouch", engine::ParamType::Bool};
const engine::AnimatorParamId kOnGround{"OnGround", engine::ParamType::Bool};
const engine::AnimatorParamId kMagnet{"magnet", engine::ParamType::Bool};
const engine::AnimatorParamId kMagnet2{"magnet2", engine::ParamType::Bool};
const engine::AnimatorParamId kJump{"Jump", engine::ParamType::Float};
const engine::AnimatorParamId kJumpLeg{"JumpLeg", engine::ParamType::Float};

// v without its component along n (n need not be unit length; a zero n leaves v).
glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& n) {
    float n2 = glm::dot(n, n);
    if (n2 < 1e-12f) return v;
    return v - n * (glm::dot(v, n) / n2);
}

}  // namespace

float ThirdPersonCharacter::stepTime() const { return time().physicsStep(); }

void ThirdPersonCharacter::onActivate() {
    m_Animator = object().find<engine::Animator>();
    m_Rigidbody = object().find<engine::RigidBody>();
    m_Capsule = object().find<engine::CapsuleCollider>();
    if (m_Capsule) {
        m_CapsuleHeight = m_Capsule->height;
        m_CapsuleCenter = m_Capsule->center;
    }
    if (m_Rigidbody) m_Rigidbody->freezeRotation(true, true, true);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(glm::vec3 move, bool crouch, bool jump) {
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    move = glm::inverse(object().worldRotation()) * move;
    CheckGroundStatus();
    move = projectOnPlane(move, m_GroundNormal);
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    ApplyExtraTurnRotation();
    if (m_IsGrounded) HandleGroundedMovement(crouch, jump);
    else HandleAirborneMovement();
    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();
    UpdateAnimator(move);
    rideWithParent();
}

// A ledge makes the character a child of a moving object (a lift's deck) so that it travels
// with it. Vertically the deck under its feet carries it too, through physics: moved by its
// parent and then pushed by the rising deck in the same step, it would rise twice and hop.
// So, after the step's ground check, the vertical part of what the parent moved it since the
// last step is taken back (the horizontal part and any turn stay), and a character standing
// on its parent's own geometry is given that vertical motion as its vertical speed for this
// step instead: it then moves with the deck, which the physics moves by the same amount in
// the step, instead of being flung up by it. Anywhere else (airborne, or attached while
// standing on something else) its vertical motion is the physics' own.
void ThirdPersonCharacter::rideWithParent() {
    engine::Object* parent = object().parent();
    if (parent && parent == rideParent_.get()) {
        const glm::vec3 now = object().worldPosition();
        const glm::vec3 unmoved =
            rideParentPos_ + rideParentRot_ * (glm::inverse(parent->worldRotation()) * (now - parent->worldPosition()));
        const float lift = now.y - unmoved.y;
        if (lift != 0.0f) object().setWorldPosition(now - kWorldUp * lift);
        bool onParent = false;
        for (engine::Object* o = groundObject_.get(); o && !onParent; o = o->parent()) onParent = o == parent;
        if (m_IsGrounded && onParent && m_Rigidbody && stepTime() > 0.0f) {
            glm::vec3 v = m_Rigidbody->velocity();
            m_Rigidbody->setVelocity({v.x, lift / stepTime(), v.z});
        }
    }
    rideParent_ = parent;
    if (!parent) return;
    rideParentPos_ = parent->worldPosition();
    rideParentRot_ = parent->worldRotation();
}

void ThirdPersonCharacter::CheckGroundStatus() {
    engine::RaycastHit hit;
    glm::vec3 origin = object().worldPosition() + kWorldUp * 0.1f;
    groundObject_ = nullptr;
    if (engine::raycast(scene(), origin, -kWorldUp, hit, m_GroundCheckDistance)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        jumpRising_ = false;
        groundObject_ = &hit.collider->object();
        if (!m_Animator) return;
        m_Animator->applyRootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = kWorldUp;
        if (!m_Animator) return;
        m_Animator->applyRootMotion = false;
    }
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    float turnSpeed = glm::mix(m_StationaryTurnSpeed, m_MovingTurnSpeed, glm::clamp(m_ForwardAmount, 0.0f, 1.0f));
    float degrees = m_TurnAmount * turnSpeed * stepTime();
    // About the object's own up axis: a positive angle turns its forward toward its right.
    object().setLocalRotation(object().localRotation() * glm::angleAxis(glm::radians(degrees), kWorldUp));
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch) return;
    if (!m_Animator || m_Animator->currentStateName(0) != "Grounded") return;
    if (!m_Rigidbody) return;
    glm::vec3 v = m_Rigidbody->velocity();
    m_Rigidbody->setVelocity({v.x, m_JumpPower, v.z});
    m_IsGrounded = false;
    m_Animator->applyRootMotion = false;
    m_GroundCheckDistance = 0.1f;
    jumpRising_ = true;
    jumpRiseSpeed_ = m_JumpPower;
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    if (!m_Rigidbody) return;
    const glm::vec3 g = engine::physicsSettings().gravity;
    m_Rigidbody->addForce(g * m_GravityMultiplier - g, engine::ForceMode::Force);
    // The ground ray is nearly off while a jump rises, so the jump is not cut short by the
    // floor. A rise ends when the vertical speed is no longer above 0 or stopped dropping:
    // then the character falls, or rests on something, and the full ray must find it.
    const float vy = m_Rigidbody->velocity().y;
    if (jumpRising_ && (vy <= 0.0f || vy >= jumpRiseSpeed_)) jumpRising_ = false;
    jumpRiseSpeed_ = vy;
    m_GroundCheckDistance = jumpRising_ ? 0.01f : m_OrigGroundCheckDistance;
}

bool ThirdPersonCharacter::headroomBlocked(bool& ok) {
    ok = m_Rigidbody && m_Capsule;
    if (!ok) return false;
    float r = m_Capsule->radius * k_Half;
    glm::vec3 origin = m_Rigidbody->object().worldPosition() + kWorldUp * r;
    engine::RaycastHit hit;
    return engine::sphereCast(scene(), origin, r, kWorldUp, hit, m_CapsuleHeight - r, engine::kAllLayers,
                              engine::QueryTriggers::Ignore);
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
    if (m_IsGrounded && crouch) {
        if (m_Crouching) return;
        if (!m_Capsule) return;
        m_Capsule->setHeight(m_Capsule->height * 0.5f);
        m_Capsule->setCenter(m_Capsule->center * 0.5f);
        m_Crouching = true;
        return;
    }
    bool ok = false;
    bool blocked = headroomBlocked(ok);
    if (!ok) return;
    if (blocked) {
        m_Crouching = true;  // held down; the capsule keeps whatever size it has
        return;
    }
    m_Capsule->setHeight(m_CapsuleHeight);
    m_Capsule->setCenter(m_CapsuleCenter);
    m_Crouching = false;
}

void ThirdPersonCharacter::PreventStandingInLowHeadroom() {
    if (m_Crouching) return;
    bool ok = false;
    if (headroomBlocked(ok)) m_Crouching = true;
}

void ThirdPersonCharacter::UpdateAnimator(glm::vec3 move) {
    if (!m_Animator) return;
    engine::Animator& a = *m_Animator;
    const float dt = stepTime();
    a.setFloat(kForward, m_ForwardAmount, 0.1f, dt);
    a.setFloat(kTurn, m_TurnAmount, 0.1f, dt);
    a.setBool(kCrouch, m_Crouching);
    a.setBool(kOnGround, m_IsGrounded);
    a.setBool(kMagnet, m_magnet);
    a.setBool(kMagnet2, m_magnet2);
    if (!m_IsGrounded) {
        if (!m_Rigidbody) return;
        a.setFloat(kJump, m_Rigidbody->velocity().y);
    }
    float phase = a.normalizedTime(0) + m_RunCycleLegOffset;
    float runCycle = phase - std::floor(phase);
    float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) a.setFloat(kJumpLeg, jumpLeg);
    a.speed = (m_IsGrounded && glm::length(move) > 0.0f) ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::onRootMotion() {
    // Called in the frame's animation step: the step time is the frame time.
    const float dt = time().frame();
    if (!m_IsGrounded || dt <= 0.0f) return;
    if (!m_Animator || !m_Rigidbody) return;
    glm::vec3 v = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
    v.y = m_Rigidbody->velocity().y;
    m_Rigidbody->setVelocity(v);
}

}  // namespace game
