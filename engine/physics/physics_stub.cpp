// Placeholder until the Bullet world lands: bodies keep their velocity, queries hit nothing.
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigid_body.h"

namespace engine {

// These functions carry the same names as those in components.cpp and physics_module.cpp, so a
// program can link either this set or that one, not both.
PhysicsSettings& physicsSettings() {
    static PhysicsSettings s;
    return s;
}

RigidBody* Collider::attachedBody() const {
    for (Object* o = &object(); o; o = o->parent())
        if (auto* b = o->find<RigidBody>()) return b;
    return nullptr;
}
void Collider::markDirty() { ++version; }
void Collider::onEnable() {}
void Collider::onDisable() {}
Collider::~Collider() = default;

// With no Bullet body to ask, the stored value is the velocity: what was set last is what is read
// back.
glm::vec3 RigidBody::velocity() const { return storedVelocity; }
void RigidBody::setVelocity(const glm::vec3& v) { storedVelocity = v; }
glm::vec3 RigidBody::angularVelocity() const { return storedAngularVelocity; }
void RigidBody::setAngularVelocity(const glm::vec3& w) { storedAngularVelocity = w; }
void RigidBody::addForce(const glm::vec3& f, ForceMode) { pendingForce += f; }
void RigidBody::wakeUp() {}
bool RigidBody::isSleeping() const { return false; }
void RigidBody::onEnable() {}
void RigidBody::onDisable() {}
RigidBody::~RigidBody() = default;

// Reports a miss and leaves the caller's hit as it was.
bool raycast(Scene&, const glm::vec3&, const glm::vec3&, RaycastHit&, float, std::uint32_t, QueryTriggers) { return false; }
bool sphereCast(Scene&, const glm::vec3&, float, const glm::vec3&, RaycastHit&, float, std::uint32_t, QueryTriggers) {
    return false;
}

// Adds no types, so the registry does not learn the physics component names from here.
void registerPhysicsComponents(ComponentRegistry&) {}
// A plain Module stands in, so installEngine can add it like the others.
std::unique_ptr<Module> makePhysicsModule() { return std::make_unique<Module>(); }

}  // namespace engine
