// RigidBody: makes its object's colliders move under physics (Bullet underneath).
//
// The body and the object's placement stay in step: before each physics step and query a
// placement changed by code (setWorldPosition, re-parenting, a moving parent, animation)
// moves the body, keeping its velocity; after each step a dynamic body writes its placement
// back to the object (its world placement; the object may have a parent). Kinematic bodies
// follow their object and push dynamic ones. The public switches below may be written at any
// time; the world applies them before the next physics step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class RigidBody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          ///< linear damping: fraction of speed lost per second, 0..1
    float angularDrag = 0.05f;  ///< angular damping: fraction of spin lost per second, 0..1
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    bool continuous = false;    ///< continuous collision detection for fast small bodies
    bool neverSleep = false;    ///< never put to sleep when at rest (a character)
    /// The body on this object never touches this one (set from code, not scene data): a shape
    /// in a character's hands is kept out of walls by its carrier and may then lie against the
    /// chest, where it must not shove its own holder about.
    const Object* touchesNot = nullptr;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    /// Adds a force; Force and Acceleration act over the next physics step (continuous),
    /// Impulse and VelocityChange change the velocity at once.
    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void freezeRotation(bool x, bool y, bool z) { freezeRotationX = x; freezeRotationY = y; freezeRotationZ = z; }
    /// Wakes a sleeping body.
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    ~RigidBody() override;

    // --- used by the physics world -----------------------------------------------------------
    void* handle = nullptr;
    glm::vec3 pendingForce{0.0f};
    glm::vec3 pendingImpulse{0.0f};
    glm::vec3 storedVelocity{0.0f};         ///< velocity while no Bullet body exists yet
    glm::vec3 storedAngularVelocity{0.0f};
};

}  // namespace engine
