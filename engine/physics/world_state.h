// Inside the physics world: the records that tie components to Bullet objects. Only the
// physics module's own files include this.
//
// Every enabled collider and rigid body has a record, made when the component is enabled and
// marked dead when it is disabled or destroyed (its Bullet objects go at once, the record's
// memory at the next sync outside event dispatch, so events queued for it can see it died).
// Record ids grow with creation; they, never addresses, give the order of anything the
// world does, so runs repeat exactly.
//
// A collider is one of three kinds of thing in Bullet:
//   - part of a body: a non-trigger collider on the object of an enabled RigidBody or on one
//     of its children; the body's shape is that collider's shape (one collider) or a
//     compound of them;
//   - static: a non-trigger collider without a body, its own fixed Bullet object;
//   - trigger: always its own ghost object (no contact response, no contact points: the
//     solver never sees it), placed where its object is; the broadphase keeps its list of
//     candidate bodies and the trigger pass confirms each with a GJK overlap test.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"

namespace engine {
class Object;
class PhysicsWorld;
}

namespace engine::physics_detail {

struct BodyRec;
struct ColliderRec;

/// What the world keeps of one scene object that has records: the object's follower data
/// (Object::setFollower), so that a moved object leads straight to its records.
struct Follow {
    std::vector<BodyRec*> bodies;
    std::vector<ColliderRec*> colliders;
};

enum class Kind : std::uint8_t { Static, Trigger, Kinematic, Dynamic };

/// What a Bullet object's user pointer points at: enough for the pair filter and queries.
struct Owner {
    Kind kind = Kind::Static;
    int layer = 0;
    bool collides = true;
    ColliderRec* collider = nullptr;  ///< static or trigger object
    BodyRec* body = nullptr;          ///< body object; for a trigger, the body it rides on
};

/// The switches of a RigidBody as last applied to Bullet.
struct BodySettings {
    float mass = 1, drag = 0, angularDrag = 0;
    bool useGravity = true, isKinematic = false, detectCollisions = true;
    bool fx = false, fy = false, fz = false, continuous = false, neverSleep = false;
    glm::vec3 gravity{0.0f};
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
    static BodySettings of(const RigidBody& rb, const glm::vec3& gravity);
};

/// A collider's parameters as its shape was last built from them.
struct ColliderParams {
    Collider::Shape shape = Collider::Shape::Box;
    glm::vec3 a{0.0f};  ///< box size, or (radius, height, 0)
    glm::vec3 center{0.0f}, scale{1.0f};
    std::uint64_t version = 0;
    bool trigger = false;
    float friction = 0, restitution = 0;
    std::string primitive;
    std::size_t points = 0, triangles = 0;
    bool convex = true;
    bool same(const Collider& c, const glm::vec3& worldScale) const;
    static ColliderParams of(const Collider& c, const glm::vec3& worldScale);
};

struct ColliderRec {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    Object* object = nullptr;
    std::uint64_t id = 0;
    bool alive = true;
    bool needsBuild = true;
    bool reportedError = false;
    bool pending = false;  ///< on the list of colliders to look at in the next sync
    bool marked = false;   ///< markDirty since the last sync: its fields are compared, not only its scale
    Object* parentSeen = nullptr;

    ColliderParams params;
    bool trigger = false;  ///< kind as last sorted by the world
    std::shared_ptr<btCollisionShape> shape;
    ShapeDesc::Kind shapeKind = ShapeDesc::Kind::None;
    float smallestHalfExtent = 0.0f;

    BodyRec* body = nullptr;  ///< owning body when part of one
    int childIndex = -1;      ///< index in the body's compound, or -1
    btTransform inBody;       ///< shape frame in the body object's frame (part of a body)

    std::unique_ptr<btCollisionObject> object3d;  ///< own Bullet object: a fixed body, or a trigger's ghost
    Owner owner;
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1, 0, 0, 0};

    std::vector<ColliderRec*> occupants;  ///< trigger: colliders inside, by id
    bool placedSincePass = true;          ///< trigger: built or moved since its last trigger pass
};

struct BodyRec {
    PhysicsWorld* world = nullptr;
    RigidBody* rb = nullptr;
    Object* object = nullptr;
    std::uint64_t id = 0;
    bool alive = true;
    bool needsBuild = true;
    Object* parentSeen = nullptr;

    std::vector<ColliderRec*> colliders;  ///< by id
    std::vector<ColliderRec*> parts;      ///< as built: parts[i] is compound child i
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btTransform offset;  ///< shape frame in the object's frame
    bool hasOffset = false;
    BodySettings applied;
    Owner owner;
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1, 0, 0, 0};
    glm::vec3 builtScale{1.0f};
    float smallestHalfExtent = 0.0f;
    bool awake = false;  ///< awake after the last step
    bool moved = false;  ///< its object moved since the last sync
    bool needsReshape = false;  ///< its one collider changed size or material: new shape, same body
};

inline btVector3 bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 gl(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat gl(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

inline const Owner* ownerOf(const btCollisionObject* o) { return static_cast<const Owner*>(o->getUserPointer()); }

/// Whether two convex shapes overlap, margins included (a GJK distance test; no penetration
/// depth is computed). The trigger pass and the sphere cast's start test use it.
bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);

/// The collider a contact or query result names on `o`: for a compound body, the child's.
Collider* colliderOf(const btCollisionObject* o, int childIndex);
ColliderRec* colliderRecOf(const btCollisionObject* o, int childIndex);

}  // namespace engine::physics_detail

namespace engine::physics_detail {

/// Bullet decides which pairs of objects are ever tested; this is the project's rule.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Whether two objects may touch: triggers see dynamic and kinematic bodies but not each other,
/// static scenery or the body they ride on; two non-dynamic bodies never touch; then the layer table.
bool pairAllowed(const Owner& a, const Owner& b);

/// Pairs with a trigger get no contact points (no penetration depth is ever computed for
/// them); the trigger pass tests them itself.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct TriggerEvent {
    ColliderRec* trigger;
    ColliderRec* other;
    bool enter;
};

/// The last query of one kind and its answer, kept while the world stays as it was: a query
/// repeated with the same arguments (the character's two headroom probes of one step) is
/// answered without asking Bullet again.
struct QueryMemo {
    std::uint64_t generation = 0;  ///< 0: nothing kept
    glm::vec3 origin{0.0f}, direction{0.0f};
    float radius = 0, maxDistance = 0;
    std::uint32_t mask = 0;
    bool hitTriggers = false;
    bool found = false;
    RaycastHit hit;
    bool same(std::uint64_t g, const glm::vec3& o, const glm::vec3& d, float r, float len, std::uint32_t m, bool t) const {
        return generation == g && origin == o && direction == d && radius == r && maxDistance == len && mask == m &&
               hitTriggers == t;
    }
};

struct State {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;  ///< keeps each trigger's candidate list
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    PairFilter filter;
    ShapeCache shapes;

    std::vector<std::unique_ptr<BodyRec>> bodies;        ///< by id
    std::vector<std::unique_ptr<ColliderRec>> colliders;  ///< by id
    std::vector<ColliderRec*> triggers;                   ///< alive triggers, by id
    std::vector<btCollisionObject*> woken;                ///< statics awake for the next step
    std::vector<btCollisionObject*> wokenStepping;        ///< the same during the step
    std::uint64_t nextId = 1;
    bool structureDirty = true;
    bool changed = true;  ///< something a query must see was changed since the last sync
    bool anyDead = false;
    int dispatching = 0;
    std::uint64_t syncedChanges = ~std::uint64_t(0);    ///< the scene's followedChanges() as last synced
    std::uint64_t seenHierarchy = ~std::uint64_t(0);    ///< the scene's hierarchyChanges() as last seen
    std::unordered_map<const Object*, std::unique_ptr<Follow>> follows;
    std::vector<ColliderRec*> pending;  ///< colliders to look at in the next sync (moved or marked)
    /// Grows whenever what a query could see may have changed (every sync and step, every
    /// Bullet object removed); the memos below hold for one value of it.
    std::uint64_t generation = 1;
    QueryMemo lastRay, lastSweep;
    glm::vec3 gravity{0.0f};

    // Scratch of the trigger pass, kept so that a step allocates nothing once they have grown.
    std::vector<ColliderRec*> inside;
    std::vector<TriggerEvent> events;
};

}  // namespace engine::physics_detail
