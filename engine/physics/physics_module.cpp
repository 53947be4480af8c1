// The physics module: the physics components' registration for scene files, and the step of
// each scene's world at the physics rate.
#include "engine/physics/physics_module.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Adds the fields that the collider types share. It returns the same builder, so that each caller
// can chain the fields of its own type after them.
template <class T>
TypeBuilder<T>& colliderFields(TypeBuilder<T>& t) {
    return t.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("restitution", &Collider::restitution);
}

class PhysicsModule : public Module {
public:
    // Looks the world up without asking for one to exist; a scene that has none is skipped.
    void physicsStep(Scene& scene, float dt) override {
        if (auto* w = scene.findSystem<PhysicsWorld>()) w->step(dt);
    }
};

}  // namespace

// The strings are the names that scene files use, so renaming one breaks existing content. The
// RigidBody fields listed here are the ones BodySettings::of copies for the world to compare; a
// new switch must be added in both places to take effect on a built body.
void registerPhysicsComponents(ComponentRegistry& r) {
    r.add<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("detectCollisions", &RigidBody::detectCollisions)
        .field("freezeRotationX", &RigidBody::freezeRotationX)
        .field("freezeRotationY", &RigidBody::freezeRotationY)
        .field("freezeRotationZ", &RigidBody::freezeRotationZ)
        .field("continuous", &RigidBody::continuous)
        .field("neverSleep", &RigidBody::neverSleep)
        .summary("Moves the object's colliders under physics; kinematic bodies follow the object.");
    // The builder needs a name because colliderFields takes it by non-const reference, which a
    // temporary cannot bind to.
    auto box = r.add<BoxCollider>("BoxCollider");
    colliderFields(box).field("size", &BoxCollider::size).summary("A box of full extents size, local units.");
    auto sphere = r.add<SphereCollider>("SphereCollider");
    colliderFields(sphere).field("radius", &SphereCollider::radius).summary("A sphere.");
    auto capsule = r.add<CapsuleCollider>("CapsuleCollider");
    colliderFields(capsule)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .summary("A capsule along local Y; height includes the caps.");
    // convex starts out true, so a scene that lists triangles must also set it to false to get a
    // triangle mesh.
    auto mesh = r.add<MeshCollider>("MeshCollider");
    colliderFields(mesh)
        .field("primitive", &MeshCollider::primitive)
        .field("points", &MeshCollider::points)
        .field("triangles", &MeshCollider::triangles)
        .field("convex", &MeshCollider::convex)
        .summary("A convex hull of points or a built-in shape (torus, star, triangle, cylinder), or a static triangle mesh.");
}

// The module holds no state of its own; what lasts between steps lives in each scene's
// PhysicsWorld.
std::unique_ptr<Module> makePhysicsModule() { return std::make_unique<PhysicsModule>(); }

}  // namespace engine
