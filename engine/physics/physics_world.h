// PhysicsWorld: the Bullet world of one scene (a SceneSystem, made on first use with
// scene.system<PhysicsWorld>()), and the bookkeeping that keeps it in step with the scene.
//
// One step of exactly dt (PhysicsWorld::step, called by the physics module after every
// component's onPhysicsStep) runs in this order:
//   1. sync: colliders and bodies added, enabled, disabled, resized or re-parented since the
//      last step are built; placements that code changed (setWorldPosition, re-parenting, a
//      moving parent, animation) move their bodies, keeping velocity; switches written on a
//      RigidBody are applied. Only what changed is looked at: the scene lists the objects
//      with records that moved (Scene::takeMoved), markDirty lists a collider; a collider
//      that neither moved nor changed costs nothing;
//   2. pending forces are applied;
//   3. Bullet steps once by dt (one substep);
//   4. every dynamic body that was awake writes its world placement back to its object;
//   5. the trigger pass: each trigger compares the colliders really overlapping it (shapes
//      with margins, not bounding boxes) with the previous step's, then leaves and enters are
//      dispatched, trigger by trigger in creation order, leaves first, colliders in creation
//      order. Gameplay never runs inside a Bullet callback.
// Queries sync first too, but only when something the world follows moved or changed since
// the last sync.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;

namespace physics_detail {
struct State;
struct ColliderRec;
struct BodyRec;
}  // namespace physics_detail

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const { return *scene_; }

    /// One physics step of exactly `dt` seconds (see the order above).
    void step(float dt);
    /// Brings Bullet up to date with the scene (done before each step and query).
    void sync();

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggers triggers);
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance, std::uint32_t layerMask, QueryTriggers triggers);
    bool sphereCastScenery(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask);
    bool sweepBody(const RigidBody& body, const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                   std::uint32_t layerMask);
    bool bodyBounds(const RigidBody& body, glm::vec3& min, glm::vec3& max);

    /// Steps run so far.
    long steps() const { return steps_; }
    /// Dynamic bodies awake after the last step.
    int awakeBodies() const;
    /// The Bullet world underneath (for tools and benchmarks; do not add objects to it).
    btDiscreteDynamicsWorld& bullet();

    // --- used by the physics components -------------------------------------------------------
    void addCollider(Collider& c);
    /// The collider was disabled or destroyed: its Bullet object goes and every trigger it was
    /// in gets its leave now (unless the scene is being torn down).
    void removeCollider(Collider& c, bool sendLeaves);
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    /// A collider's size or flags changed (setters, markDirty).
    void colliderChanged(Collider& c);
    void applyImpulse(RigidBody& rb, const glm::vec3& impulse);

private:
    friend struct physics_detail::State;
    void compact();
    template <class Result>
    bool castSphere(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance, std::uint32_t layerMask, bool triggers);
    void rebuildStructure();
    void buildBody(physics_detail::BodyRec& b);
    bool reshapeBody(physics_detail::BodyRec& b);
    void buildStatic(physics_detail::ColliderRec& c);
    void follow(Object& o, physics_detail::BodyRec* b, physics_detail::ColliderRec* c);
    void unfollow(Object& o, physics_detail::BodyRec* b, physics_detail::ColliderRec* c);
    void takeMoved();
    void syncBodies(bool full);
    void syncStatics(bool full);
    void syncStatic(physics_detail::ColliderRec& c, bool full);
    bool needsSync() const;
    void writeBack();
    void updateTriggers();
    void dispatchLeaves(physics_detail::ColliderRec& gone);
    void releaseBody(physics_detail::BodyRec& b);
    void releaseStatic(physics_detail::ColliderRec& c);
    bool prepareShape(physics_detail::ColliderRec& c, bool forBody);
    void wakeForOneStep(btCollisionObject* o);

    Scene* scene_;
    std::unique_ptr<physics_detail::State> s_;
    long steps_ = 0;
};

}  // namespace engine
