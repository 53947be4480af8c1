// The physics components' own operations: they register with their scene's world when
// enabled and leave it when disabled or destroyed; velocities and forces go to the Bullet
// body once it exists and wait in the component until then.
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_state.h"

namespace engine {

using namespace physics_detail;

PhysicsSettings& physicsSettings() {
    static PhysicsSettings s;
    return s;
}

// An index outside 0..31 is folded to 0 first, so (40, 3, false) clears bit 3 of mask 0 and bit 0
// of mask 3. Both masks are written because layersCollide reads only one of them.
void PhysicsSettings::setLayerCollision(int a, int b, bool collide) {
    const int ia = layerIndex(a), ib = layerIndex(b);
    if (collide) {
        layerMasks[static_cast<std::size_t>(ia)] |= 1u << ib;
        layerMasks[static_cast<std::size_t>(ib)] |= 1u << ia;
    } else {
        layerMasks[static_cast<std::size_t>(ia)] &= ~(1u << ib);
        layerMasks[static_cast<std::size_t>(ib)] &= ~(1u << ia);
    }
}

// --- Collider -----------------------------------------------------------------------------

namespace {
ColliderRec* rec(const Collider& c) { return static_cast<ColliderRec*>(c.handle); }
BodyRec* rec(const RigidBody& b) { return static_cast<BodyRec*>(b.handle); }
// Null until a sync has built the Bullet body, which is why the accessors below fall back on the
// stored values.
btRigidBody* built(const RigidBody& b) {
    BodyRec* r = rec(b);
    return r && r->body ? r->body.get() : nullptr;
}
}  // namespace

// The search ends at the nearest RigidBody even when it is disabled: a collider under a disabled
// body gets null, not an enabled body further up.
RigidBody* Collider::attachedBody() const {
    for (Object* o = &object(); o; o = o->parent())
        if (auto* b = o->find<RigidBody>()) return b->enabled() ? b : nullptr;
    return nullptr;
}

int Collider::occupantCount() const {
    ColliderRec* r = rec(*this);
    return r ? static_cast<int>(r->occupants.size()) : 0;
}

std::vector<Collider*> Collider::occupants() const {
    std::vector<Collider*> out;
    if (ColliderRec* r = rec(*this))
        for (ColliderRec* o : r->occupants)
            if (o->alive) out.push_back(o->collider);
    return out;
}

// The version goes up even while the collider has no record, and it is what reveals an edit that
// leaves the sizes and counts equal, such as one moved mesh point.
void Collider::markDirty() {
    ++version;
    if (ColliderRec* r = rec(*this)) r->world->colliderChanged(*this);
}

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (ColliderRec* r = rec(*this)) r->world->removeCollider(*this, true);
}

// Sends no leaves, since the derived collider is already gone here and shape() can no longer be
// called. After onDisable the handle is null and nothing is left to do.
Collider::~Collider() {
    if (ColliderRec* r = rec(*this)) r->world->removeCollider(*this, false);
}

// --- RigidBody ----------------------------------------------------------------------------

glm::vec3 RigidBody::velocity() const {
    if (btRigidBody* b = built(*this)) return gl(b->getLinearVelocity());
    return storedVelocity;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    storedVelocity = v;
    if (btRigidBody* b = built(*this)) {
        b->setLinearVelocity(bt(v));
        // Only a non-zero velocity wakes the body, so code may set zero at every step and still
        // let it sleep.
        if (v != glm::vec3(0.0f)) b->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* b = built(*this)) return gl(b->getAngularVelocity());
    return storedAngularVelocity;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    storedAngularVelocity = w;
    if (btRigidBody* b = built(*this)) {
        // The angular factor is 0 on frozen axes, so spin about them is dropped.
        b->setAngularVelocity(bt(w) * b->getAngularFactor());
        if (w != glm::vec3(0.0f)) b->activate(true);
    }
}

// Force and Acceleration add up until the next step spends them; an acceleration of 3 at mass 2
// adds a force of 6. Impulse and VelocityChange act at once on a built body.
void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pendingForce += f; break;
        case ForceMode::Acceleration: pendingForce += f * mass; break;
        case ForceMode::Impulse:
            if (BodyRec* r = rec(*this)) r->world->applyImpulse(*this, f);
            else pendingImpulse += f;
            break;
        case ForceMode::VelocityChange: setVelocity(velocity() + f); break;
    }
}

void RigidBody::wakeUp() {
    if (btRigidBody* b = built(*this)) b->activate(true);
}

bool RigidBody::isSleeping() const {
    btRigidBody* b = built(*this);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::onEnable() { scene().system<PhysicsWorld>().addBody(*this); }

void RigidBody::onDisable() {
    if (BodyRec* r = rec(*this)) r->world->removeBody(*this);
}

RigidBody::~RigidBody() {
    if (BodyRec* r = rec(*this)) r->world->removeBody(*this);
}

}  // namespace engine
