// Building and syncing: how records become Bullet objects and follow their scene objects.
// The order of every loop is record id order (creation order), so a run repeats exactly.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/world_state.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

// Takes a snapshot that syncBodies compares with the one last applied. Gravity is part of it, so a
// change of the world's gravity makes the snapshots differ and reaches each body through
// applySettings.
BodySettings BodySettings::of(const RigidBody& rb, const glm::vec3& gravity) {
    BodySettings s;
    s.mass = rb.mass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.detectCollisions = rb.detectCollisions;
    s.fx = rb.freezeRotationX;
    s.fy = rb.freezeRotationY;
    s.fz = rb.freezeRotationZ;
    s.continuous = rb.continuous;
    s.neverSleep = rb.neverSleep;
    s.gravity = gravity;
    return s;
}

namespace {
// Packs the sizes of a shape into one vector so that they compare in one step: a capsule of radius
// 0.5 and height 2 gives (0.5, 2, 0). A mesh gives zero, as its primitive, counts and version are
// compared instead.
void sizesOf(const Collider& c, glm::vec3& a) {
    switch (c.shape()) {
        case Collider::Shape::Box: a = static_cast<const BoxCollider&>(c).size; break;
        case Collider::Shape::Sphere: a = glm::vec3(static_cast<const SphereCollider&>(c).radius, 0, 0); break;
        case Collider::Shape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            a = glm::vec3(k.radius, k.height, 0);
            break;
        }
        case Collider::Shape::Mesh: a = glm::vec3(0.0f); break;
    }
}
}  // namespace

// Tells whether the shape built from these parameters still fits the collider. Floats are compared
// exactly, so the smallest change counts and an untouched collider never does.
bool ColliderParams::same(const Collider& c, const glm::vec3& worldScale) const {
    if (c.version != version || c.isTrigger != trigger || c.center != center || worldScale != scale ||
        c.friction != friction || c.restitution != restitution)
        return false;
    glm::vec3 now(0.0f);
    sizesOf(c, now);
    if (now != a) return false;
    if (c.shape() == Collider::Shape::Mesh) {
        const auto& m = static_cast<const MeshCollider&>(c);
        // Only the counts of points and triangles are kept; an edit that leaves them equal shows
        // through the version alone.
        if (m.primitive != primitive || m.points.size() != points || m.triangles.size() != triangles || m.convex != convex)
            return false;
    }
    return true;
}

// Each value that same() reads must be filled in here, or the collider would look changed at every
// comparison.
ColliderParams ColliderParams::of(const Collider& c, const glm::vec3& worldScale) {
    ColliderParams p;
    p.shape = c.shape();
    sizesOf(c, p.a);
    p.center = c.center;
    p.scale = worldScale;
    p.version = c.version;
    p.trigger = c.isTrigger;
    p.friction = c.friction;
    p.restitution = c.restitution;
    if (c.shape() == Collider::Shape::Mesh) {
        const auto& m = static_cast<const MeshCollider&>(c);
        p.primitive = m.primitive;
        p.points = m.points.size();
        p.triangles = m.triangles.size();
        p.convex = m.convex;
    }
    return p;
}

// Decides whether two objects may meet at all. A trigger pairs with dynamic and kinematic bodies
// only, and a solid pair needs at least one dynamic member; what remains is up to the layer table.
bool pairAllowed(const Owner& a, const Owner& b) {
    if (!a.collides || !b.collides) return false;
    const bool at = a.kind == Kind::Trigger, btr = b.kind == Kind::Trigger;
    if (at && btr) return false;
    if (at || btr) {
        const Owner& t = at ? a : b;
        const Owner& o = at ? b : a;
        if (o.kind == Kind::Static) return false;
        // A trigger that rides on a body must not report that body. For a trigger on no body
        // t.body is null and the test does not apply.
        if (t.body && t.body == o.body) return false;
    } else if (a.kind != Kind::Dynamic && b.kind != Kind::Dynamic) {
        // Neither side can be pushed: static with kinematic, or kinematic with kinematic.
        return false;
    }
    return physicsSettings().layersCollide(a.layer, b.layer);
}

namespace {
// One direction only; needsCollision asks both ways round, so it is enough that one of the two
// bodies names the other's object.
bool touchesNot(const BodyRec& a, const BodyRec& b) {
    return a.rb && a.rb->touchesNot && a.rb->touchesNot == b.object;
}
}  // namespace

// Ghost objects are the triggers, which need overlaps but no contacts, so they stop here. The
// touchesNot exception is read for each pair when Bullet asks, so it can change without rebuilding
// a body.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
        b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
        return false;
    const Owner* oa = ownerOf(a);
    const Owner* ob = ownerOf(b);
    if (oa && ob && oa->body && ob->body && (touchesNot(*oa->body, *ob->body) || touchesNot(*ob->body, *oa->body)))
        return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

// With this callback installed Bullet no longer looks at the group and mask given when an object
// is added; pairAllowed alone decides. An object without an Owner pairs with nothing.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Owner* a = ownerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Owner* b = ownerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    return pairAllowed(*a, *b);
}

// Finds the collider behind a Bullet object. The collider is tested first because a trigger's
// Owner also names the body it rides on. For a compound body childIndex picks the part; an index
// out of range falls back on the first part.
ColliderRec* colliderRecOf(const btCollisionObject* o, int childIndex) {
    const Owner* ow = ownerOf(o);
    if (!ow) return nullptr;
    if (ow->collider) return ow->collider;
    if (!ow->body || ow->body->parts.empty()) return nullptr;
    const auto& parts = ow->body->parts;
    if (parts.size() == 1 || childIndex < 0 || static_cast<std::size_t>(childIndex) >= parts.size()) return parts[0];
    return parts[static_cast<std::size_t>(childIndex)];
}

// A record stays in memory for a while after its component has gone, so alive must be checked
// before the pointer is handed out.
Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    ColliderRec* r = colliderRecOf(o, childIndex);
    return r && r->alive ? r->collider : nullptr;
}

}  // namespace physics_detail

namespace {

btTransform placementOf(const Object& o) { return btTransform(bt(o.worldRotation()), bt(o.worldPosition())); }

/// The frame of collider `c`'s shape in world space (its object's placement plus its centre).
btTransform shapeFrame(const Collider& c) {
    const Object& o = c.object();
    glm::quat r = o.worldRotation();
    // The centre is scaled, then rotated, then moved: centre (0, 1, 0) at scale 2 on an unrotated
    // object at (3, 0, 0) lands at (3, 2, 0).
    glm::vec3 p = o.worldPosition() + r * (c.center * o.lossyScale());
    return btTransform(bt(r), bt(p));
}

// Compared exactly on purpose: a tiny offset that counts as one costs a multiplication, while one
// that is ignored would shift the object.
bool isIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getRotation() == btQuaternion::getIdentity();
}

/// The enabled body that a non-trigger collider belongs to: the nearest RigidBody on its
/// object or above. A disabled RigidBody on the way makes the collider static.
BodyRec* ownerBody(const Collider& c) {
    for (Object* o = &c.object(); o; o = o->parent())
        if (auto* rb = o->find<RigidBody>()) return rb->handle ? static_cast<BodyRec*>(rb->handle) : nullptr;
    return nullptr;
}

template <class T>
void insertById(std::vector<T*>& v, T* x) {
    // The binary search relies on the vector already being in id order, which holds as long as
    // entries are added only through here.
    auto it = std::lower_bound(v.begin(), v.end(), x, [](T* a, T* b) { return a->id < b->id; });
    v.insert(it, x);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), s_(std::make_unique<State>()) {
    s_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&s_->filter);
    // Bullet needs this callback to keep the list of overlaps inside each ghost object.
    s_->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&s_->ghostPairs);
    // Bullet then leaves the boxes of inactive objects alone during a step, so code that moves a
    // static object or a trigger must call updateSingleAabb itself.
    s_->world.setForceUpdateAllAabbs(false);
    s_->gravity = physicsSettings().gravity;
    s_->world.setGravity(bt(s_->gravity));
    s_->world.getSolverInfo().m_numIterations = physicsSettings().solverIterations;
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally left first (the scene destroys objects before systems); whatever
    // is still here leaves Bullet before Bullet goes.
    for (auto& b : s_->bodies) {
        // A component may outlive the world; with a null handle its onDisable and destructor do
        // nothing.
        if (b->alive && b->rb) b->rb->handle = nullptr;
        releaseBody(*b);
    }
    for (auto& c : s_->colliders) {
        if (c->alive && c->collider) c->collider->handle = nullptr;
        releaseStatic(*c);
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return s_->world; }

// Kinematic bodies are left out, since applySettings keeps them active whether they move or not.
int PhysicsWorld::awakeBodies() const {
    int n = 0;
    for (auto& b : s_->bodies)
        if (b->alive && b->body && !b->applied.isKinematic && b->body->isActive()) ++n;
    return n;
}

// --- records ------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    // A handle that is set means the collider is already registered, so a second call changes
    // nothing.
    if (c.handle) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->world = this;
    rec->collider = &c;
    rec->object = &c.object();
    rec->id = s_->nextId++;
    // Bullet objects will point at this Owner, so the record must keep its address; it is held by
    // a unique_ptr and does not move when the list grows.
    rec->owner.collider = rec.get();
    c.handle = rec.get();
    follow(c.object(), nullptr, rec.get());
    s_->colliders.push_back(std::move(rec));
    // Nothing is built yet. The next sync first finds out which body, if any, the collider belongs
    // to.
    s_->structureDirty = true;
    s_->changed = true;
}

// Takes the collider out of the lists that would still use it, but only marks the record dead;
// compact frees it later. The handle is cleared first, so a repeated call returns at once.
void PhysicsWorld::removeCollider(Collider& c, bool sendLeaves) {
    auto* rec = static_cast<ColliderRec*>(c.handle);
    if (!rec) return;
    c.handle = nullptr;
    rec->alive = false;
    s_->anyDead = true;
    s_->changed = true;
    unfollow(*rec->object, nullptr, rec);
    // The pending list holds plain pointers, and one left in it would dangle once compact has
    // freed the record.
    if (rec->pending) s_->pending.erase(std::remove(s_->pending.begin(), s_->pending.end(), rec), s_->pending.end());
    rec->occupants.clear();
    // Remembers which triggers lost this occupant, so that handlers run only after the lists are
    // consistent again.
    std::vector<ColliderRec*> left;
    for (ColliderRec* t : s_->triggers) {
        if (!t->alive) continue;
        auto it = std::find(t->occupants.begin(), t->occupants.end(), rec);
        if (it == t->occupants.end()) continue;
        t->occupants.erase(it);
        left.push_back(t);
    }
    s_->triggers.erase(std::remove(s_->triggers.begin(), s_->triggers.end(), rec), s_->triggers.end());
    releaseStatic(*rec);
    if (rec->body) {
        auto& v = rec->body->colliders;
        v.erase(std::remove(v.begin(), v.end(), rec), v.end());
        rec->body->needsBuild = true;
        rec->body = nullptr;
    }
    if (!sendLeaves) return;
    // A handler may remove colliders or start a query, which syncs. While this count is above zero
    // compact frees nothing, so the pointers in left stay valid; alive is checked again because an
    // earlier handler may have removed a trigger.
    ++s_->dispatching;
    for (ColliderRec* t : left)
        if (t->alive) scene_->sendLeave(*t->object, c);
    --s_->dispatching;
}

void PhysicsWorld::addBody(RigidBody& rb) {
    if (rb.handle) return;
    auto rec = std::make_unique<BodyRec>();
    rec->world = this;
    rec->rb = &rb;
    rec->object = &rb.object();
    rec->id = s_->nextId++;
    rec->owner.body = rec.get();
    rb.handle = rec.get();
    follow(rb.object(), rec.get(), nullptr);
    s_->bodies.push_back(std::move(rec));
    s_->structureDirty = true;
    s_->changed = true;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    auto* rec = static_cast<BodyRec*>(rb.handle);
    if (!rec) return;
    if (rec->body) {
        // Saved before the Bullet body goes, so that a body enabled again continues with the
        // velocity it had.
        rb.storedVelocity = gl(rec->body->getLinearVelocity());
        rb.storedAngularVelocity = gl(rec->body->getAngularVelocity());
    }
    rb.handle = nullptr;
    rec->alive = false;
    s_->anyDead = true;
    unfollow(*rec->object, rec, nullptr);
    releaseBody(*rec);
    // The rebuild must be asked for here: with body already null, rebuildStructure sees no change
    // of owner for a collider that turns into scenery and would leave it without a Bullet object.
    for (ColliderRec* c : rec->colliders) {
        c->body = nullptr;
        c->needsBuild = true;
    }
    rec->colliders.clear();
    rec->parts.clear();
    s_->structureDirty = true;
    s_->changed = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    s_->changed = true;
    auto* rec = static_cast<ColliderRec*>(c.handle);
    if (!rec) return;
    // marked means the fields must be compared, pending only that the record is in the list. They
    // are separate because takeMoved also makes records pending, and a moved collider needs just
    // its scale checked.
    rec->marked = true;
    if (!rec->pending) {
        rec->pending = true;
        s_->pending.push_back(rec);
    }
}

void PhysicsWorld::follow(Object& o, BodyRec* b, ColliderRec* c) {
    // All records on one object share one Follow. It is held by pointer so that the address given
    // to setFollower survives growth of the map.
    auto& f = s_->follows[&o];
    if (!f) f = std::make_unique<Follow>();
    if (b) insertById(f->bodies, b);
    if (c) insertById(f->colliders, c);
    o.setFollower(f.get());
}

void PhysicsWorld::unfollow(Object& o, BodyRec* b, ColliderRec* c) {
    auto it = s_->follows.find(&o);
    if (it == s_->follows.end()) return;
    Follow& f = *it->second;
    if (b) f.bodies.erase(std::remove(f.bodies.begin(), f.bodies.end(), b), f.bodies.end());
    if (c) f.colliders.erase(std::remove(f.colliders.begin(), f.colliders.end(), c), f.colliders.end());
    if (!f.bodies.empty() || !f.colliders.empty()) return;
    // The object must drop its pointer before the erase frees the Follow.
    o.setFollower(nullptr);
    s_->follows.erase(it);
}

// Turns the scene's list of moved objects into work for the next sync: bodies get a flag,
// colliders join the pending list once. Objects that carry no physics record are passed over.
void PhysicsWorld::takeMoved() {
    for (Object* o : scene_->takeMoved()) {
        auto* f = static_cast<Follow*>(o->follower());
        if (!f) continue;
        for (BodyRec* b : f->bodies) b->moved = true;
        for (ColliderRec* c : f->colliders)
            if (!c->pending) {
                c->pending = true;
                s_->pending.push_back(c);
            }
    }
}

// Tells whether anything tracked has changed since the last sync. Direct writes to RigidBody
// fields do not show here; they are picked up by step, which always syncs.
bool PhysicsWorld::needsSync() const {
    return s_->changed || s_->structureDirty || !s_->pending.empty() ||
           scene_->followedChanges() != s_->syncedChanges || scene_->hierarchyChanges() != s_->seenHierarchy;
}

void PhysicsWorld::applyImpulse(RigidBody& rb, const glm::vec3& impulse) {
    auto* rec = static_cast<BodyRec*>(rb.handle);
    // A body about to be rebuilt keeps the impulse in the component, and buildBody applies it with
    // the new mass. Otherwise it acts at once: an impulse of 6 at mass 2 adds a speed of 3.
    if (rec && rec->body && !rec->needsBuild && !rec->applied.isKinematic) {
        rec->body->applyCentralImpulse(bt(impulse));
        rec->body->activate(true);
    } else {
        rb.pendingImpulse += impulse;
    }
}

void PhysicsWorld::releaseBody(BodyRec& b) {
    ++s_->generation;
    // The order matters: the body leaves the world before it is destroyed, and the compound shape
    // goes last because the body points at it.
    if (b.body) s_->world.removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
}

void PhysicsWorld::releaseStatic(ColliderRec& c) {
    if (!c.object3d) return;
    ++s_->generation;
    // step writes to the objects in woken, so this one must leave that list before it is
    // destroyed.
    s_->woken.erase(std::remove(s_->woken.begin(), s_->woken.end(), c.object3d.get()), s_->woken.end());
    s_->world.removeCollisionObject(c.object3d.get());
    c.object3d.reset();
}

void PhysicsWorld::compact() {
    // During dispatch anyDead stays set, so a later sync does the work.
    if (!s_->anyDead || s_->dispatching) return;
    s_->anyDead = false;
    auto& b = s_->bodies;
    b.erase(std::remove_if(b.begin(), b.end(), [](auto& r) { return !r->alive; }), b.end());
    auto& c = s_->colliders;
    c.erase(std::remove_if(c.begin(), c.end(), [](auto& r) { return !r->alive; }), c.end());
}

// --- structure ----------------------------------------------------------------------------

void PhysicsWorld::rebuildStructure() {
    s_->structureDirty = false;
    // Refilled by the walk below, which follows creation order, so the triggers end up in that
    // order too.
    s_->triggers.clear();
    std::vector<std::pair<ColliderRec*, ColliderRec*>> stopped;  // (former trigger, occupant)
    for (auto& up : s_->colliders) {
        ColliderRec& c = *up;
        if (!c.alive) continue;
        c.parentSeen = c.object->parent();
        const bool trigger = c.collider->isTrigger;
        BodyRec* body = ownerBody(*c.collider);
        if (trigger) {
            s_->triggers.push_back(&c);
            if (c.owner.body != body) c.needsBuild = true;
            c.owner.body = body;  // the body it rides on, which it never reports
            // A trigger is never part of a body's shape. With null here, the code below also takes
            // it out of a body it belonged to while it was solid.
            body = nullptr;
        } else {
            c.owner.body = nullptr;
        }
        if (trigger != c.trigger) {
            // A trigger turned solid reports no more occupants: each one leaves now.
            if (!trigger)
                for (ColliderRec* o : c.occupants) stopped.push_back({&c, o});
            if (!trigger) c.occupants.clear();
            c.trigger = trigger;
            c.needsBuild = true;
        }
        // Same owner as before, so nothing is rebuilt on this account.
        if (body == c.body) continue;
        if (c.body) {
            auto& v = c.body->colliders;
            v.erase(std::remove(v.begin(), v.end(), &c), v.end());
            c.body->needsBuild = true;
        }
        c.body = body;
        if (body) {
            // The shape now goes into the body; a static object left behind would collide as well.
            releaseStatic(c);
            insertById(body->colliders, &c);
            body->needsBuild = true;
        } else {
            c.needsBuild = true;
        }
    }
    for (auto& b : s_->bodies)
        if (b->alive) b->parentSeen = b->object->parent();
    // Delivered after the walk, so handlers may add or remove colliders.
    if (stopped.empty()) return;
    ++s_->dispatching;
    for (auto [t, o] : stopped)
        if (t->alive && o->alive) scene_->sendLeave(*t->object, *o->collider);
    --s_->dispatching;
}

// Makes or finds the Bullet shape and records the parameters it came from. They are stored even on
// failure and needsBuild is cleared, so a collider without a usable shape is not tried again until
// something about it changes, and its error is logged once per record.
bool PhysicsWorld::prepareShape(ColliderRec& c, bool forBody) {
    const glm::vec3 scale = c.object->lossyScale();
    c.params = ColliderParams::of(*c.collider, scale);
    std::string error;
    ShapeDesc desc = describe(*c.collider, scale, forBody, error);
    c.shape = s_->shapes.get(desc);
    c.shapeKind = desc.kind;
    c.smallestHalfExtent = desc.smallestHalfExtent;
    c.needsBuild = false;
    if (!c.shape && !c.reportedError) {
        c.reportedError = true;
        scene_->runtime().log().error("Collider on " + c.object->path() + ": " + error, c.object);
    }
    return c.shape != nullptr;
}

// Bullet skips a pair when neither object is active, and static objects sleep. Without this a new
// or moved static object would get no contacts with a sleeping body. step puts it back to sleep.
void PhysicsWorld::wakeForOneStep(btCollisionObject* o) {
    if (o->getActivationState() == ISLAND_SLEEPING) {
        o->setActivationState(ACTIVE_TAG);
        s_->woken.push_back(o);
    }
}

void PhysicsWorld::buildStatic(ColliderRec& c) {
    releaseStatic(c);
    // The former object has already been released, so a collider whose shape fails collides with
    // nothing.
    if (!prepareShape(c, false)) return;
    c.owner.kind = c.trigger ? Kind::Trigger : Kind::Static;
    c.owner.layer = PhysicsSettings::layerIndex(c.object->layer());
    c.owner.collides = true;
    if (c.trigger) {
        // Fixed like scenery (its box is not recomputed every step; a moved trigger updates
        // it in the sync) and never part of the solver.
        auto g = std::make_unique<btGhostObject>();
        g->setCollisionShape(c.shape.get());
        g->setWorldTransform(shapeFrame(*c.collider));
        g->setInterpolationWorldTransform(g->getWorldTransform());
        g->setCollisionFlags(g->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        g->setActivationState(ISLAND_SLEEPING);
        g->setUserPointer(&c.owner);
        s_->world.addCollisionObject(g.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        c.object3d = std::move(g);
    } else {
        // A mass of 0 is what makes a body static in Bullet. There is no motion state, so
        // placements are set by hand here and in syncStatic.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
        info.m_friction = c.collider->friction;
        info.m_restitution = c.collider->restitution;
        auto o = std::make_unique<btRigidBody>(info);
        o->setWorldTransform(shapeFrame(*c.collider));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        o->setUserPointer(&c.owner);
        s_->world.addRigidBody(o.get());
        wakeForOneStep(o.get());
        c.object3d = std::move(o);
    }
    c.lastPos = c.object->worldPosition();
    c.lastRot = c.object->worldRotation();
    c.placedSincePass = true;
}

void PhysicsWorld::buildBody(BodyRec& b) {
    RigidBody& rb = *b.rb;
    // The stored velocities serve only for a first build; on a rebuild the live body knows better,
    // as simulation may have changed them since.
    glm::vec3 lin = rb.storedVelocity, ang = rb.storedAngularVelocity;
    if (b.body) {
        lin = gl(b.body->getLinearVelocity());
        ang = gl(b.body->getAngularVelocity());
    }
    releaseBody(b);
    b.needsBuild = false;

    const Object& o = *b.object;
    const glm::vec3 bodyPos = o.worldPosition();
    const glm::quat bodyRot = o.worldRotation();
    const glm::quat inv = glm::inverse(bodyRot);
    b.parts.clear();
    b.smallestHalfExtent = 1e30f;
    for (ColliderRec* c : b.colliders) {
        // A collider without a shape is left out and the others still form the body.
        if (!prepareShape(*c, true)) continue;
        const Object& co = *c->object;
        // On the body's own object the exact identity is used: multiplying a rotation by its
        // inverse leaves rounding errors, and the body would seem to have an offset.
        glm::quat relRot = &co == &o ? glm::quat(1, 0, 0, 0) : inv * co.worldRotation();
        glm::vec3 relPos = &co == &o ? glm::vec3(0.0f) : inv * (co.worldPosition() - bodyPos);
        // For an unrotated body at (5, 0, 0), a child at (5, 2, 0) with centre (0, 1, 0) and scale
        // 1 ends up at (0, 3, 0) in the body's frame.
        relPos += relRot * (c->collider->center * co.lossyScale());
        c->inBody = btTransform(bt(relRot), bt(relPos));
        c->childIndex = static_cast<int>(b.parts.size());
        b.parts.push_back(c);
        b.smallestHalfExtent = std::min(b.smallestHalfExtent, c->smallestHalfExtent);
    }
    if (b.parts.empty()) b.smallestHalfExtent = 0.0f;

    // A body without colliders still needs a shape in Bullet; with this one it can fall and be
    // pushed by forces.
    btCollisionShape* shape = &s_->emptyShape;
    b.offset.setIdentity();
    if (b.parts.size() == 1) {
        shape = b.parts[0]->shape.get();
        // A single shape is used directly, so Bullet's body sits at the collider's centre and not
        // at the object's origin. offset leads from the object to the body, and writeBack undoes
        // it.
        b.offset = b.parts[0]->inBody;
        b.parts[0]->childIndex = -1;
    } else if (b.parts.size() > 1) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        // Children are added in the order of parts, which colliderRecOf relies on when it uses a
        // child index to look up a part.
        for (ColliderRec* c : b.parts) b.compound->addChildShape(c->inBody, c->shape.get());
        shape = b.compound.get();
    }
    b.hasOffset = !isIdentity(b.offset);

    const BodySettings s = BodySettings::of(rb, s_->gravity);
    // Bullet takes mass 0 as immovable, so a dynamic body gets at least 0.0001.
    const float mass = s.isKinematic ? 0.0f : std::max(s.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (b.parts.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
        else shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    if (!b.parts.empty()) {
        // A Bullet body has one friction and one restitution; the first part, the oldest collider
        // with a usable shape, supplies them.
        info.m_friction = b.parts[0]->collider->friction;
        info.m_restitution = b.parts[0]->collider->restitution;
    }
    info.m_linearDamping = std::clamp(s.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(s.angularDrag, 0.0f, 1.0f);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    btTransform t = placementOf(o);
    if (b.hasOffset) t = t * b.offset;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    // Without this flag Bullet would overwrite the body's own gravity when it is added and
    // whenever the world's gravity is set, which would defeat useGravity.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (s.isKinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.owner.kind = s.isKinematic ? Kind::Kinematic : Kind::Dynamic;
    b.owner.layer = PhysicsSettings::layerIndex(o.layer());
    b.owner.collides = s.detectCollisions;
    body.setUserPointer(&b.owner);
    // The Owner must be complete and attached before this call, as adding the body makes Bullet
    // ask the pair filter about it.
    s_->world.addRigidBody(&body);
    b.applied = BodySettings{};
    b.applied.isKinematic = s.isKinematic;
    b.applied.detectCollisions = s.detectCollisions;
    b.applied.mass = -1;  // forces the switches below to be applied
    if (!s.isKinematic) {
        body.setLinearVelocity(bt(lin));
        body.setAngularVelocity(bt(ang));
    }
    body.activate(true);
    b.lastPos = bodyPos;
    b.lastRot = bodyRot;
    b.builtScale = o.lossyScale();
    b.awake = true;
    // Applied after the starting velocity, so that it adds to it and is not overwritten.
    if (rb.pendingImpulse != glm::vec3(0.0f) && !s.isKinematic) body.applyCentralImpulse(bt(rb.pendingImpulse));
    rb.pendingImpulse = glm::vec3(0.0f);
}

/// A body of one collider on its own object whose size, centre or material changed: the new
/// shape goes into the same Bullet body, which keeps its velocity, activation and place in the
/// world's order (a body built anew would go to the end of it). False when that cannot be done
/// (the shape cannot be made, or the body is not of that kind any more): the caller builds it
/// anew.
bool PhysicsWorld::reshapeBody(BodyRec& b) {
    if (!b.body || b.colliders.size() != 1 || b.parts.size() != 1 || b.parts[0] != b.colliders[0]) return false;
    ColliderRec& c = *b.parts[0];
    const Object& o = *b.object;
    // A new layer needs a new body because the pair filter is asked when pairs form.
    if (c.object != b.object || o.lossyScale() != b.builtScale || PhysicsSettings::layerIndex(o.layer()) != b.owner.layer)
        return false;
    if (!prepareShape(c, true)) return false;
    btRigidBody& body = *b.body;
    c.inBody = btTransform(btQuaternion::getIdentity(), bt(c.collider->center * o.lossyScale()));
    c.childIndex = -1;
    b.offset = c.inBody;
    b.hasOffset = !isIdentity(b.offset);
    b.smallestHalfExtent = c.smallestHalfExtent;
    // Contacts are kept in the body's frame, which the new shape's centre moves, and each pair's
    // collision algorithm was chosen for the old shape: they go (only with a real change).
    s_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &s_->dispatcher);
    body.setCollisionShape(c.shape.get());
    body.setFriction(c.collider->friction);
    body.setRestitution(c.collider->restitution);
    btTransform t = placementOf(o);
    if (b.hasOffset) t = t * b.offset;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);  // as a new body would be: no velocity from the change
    // Queries may come before the next step, so the box has to fit the new shape now.
    s_->world.updateSingleAabb(&body);
    body.activate(true);
    b.applied.mass = -1;  // mass, inertia and the continuous-collision sizes follow the new shape
    b.lastPos = o.worldPosition();
    b.lastRot = o.worldRotation();
    ++s_->generation;
    return true;
}

// --- sync ---------------------------------------------------------------------------------

namespace {

// Brings a built body in line with the snapshot and records it as applied, so the work is not
// repeated until a field differs.
void applySettings(BodyRec& b, const BodySettings& s) {
    btRigidBody& body = *b.body;
    if (s.mass != b.applied.mass && !s.isKinematic) {
        const float mass = std::max(s.mass, 1e-4f);
        btVector3 inertia(mass, mass, mass);
        if (!b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        else inertia *= 0.1f;
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
    }
    body.setDamping(std::clamp(s.drag, 0.0f, 1.0f), std::clamp(s.angularDrag, 0.0f, 1.0f));
    body.setGravity(s.useGravity && !s.isKinematic ? bt(s.gravity) : btVector3(0, 0, 0));
    // Freezing X alone gives (0, 1, 1): torque and spin about X are multiplied away.
    const btVector3 factor(s.fx ? 0.0f : 1.0f, s.fy ? 0.0f : 1.0f, s.fz ? 0.0f : 1.0f);
    body.setAngularFactor(factor);
    body.setAngularVelocity(body.getAngularVelocity() * factor);  // frozen axes stop at once
    if (s.continuous && b.smallestHalfExtent > 0) {
        // The sweep sets in when a body travels further than this in one step. With a smallest
        // half extent of 0.1 the threshold is 0.1 and the swept sphere's radius 0.09, small enough
        // to stay inside the shape.
        body.setCcdMotionThreshold(b.smallestHalfExtent);
        body.setCcdSweptSphereRadius(b.smallestHalfExtent * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    if (s.neverSleep || s.isKinematic) {
        if (!s.neverSleep) body.forceActivationState(ACTIVE_TAG);
        else body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // setActivationState would be ignored on a body whose deactivation is disabled, so
        // switching neverSleep off needs the forced call.
        body.forceActivationState(ACTIVE_TAG);
    }
    body.activate(true);
    b.applied = s;
}

}  // namespace

namespace {
/// Whether collider `c`, part of body `b`, no longer matches the shape `b` was built with: its
/// sizes changed, or it sits on a child object that moved relative to the body.
bool partChanged(const BodyRec& b, const ColliderRec& c, bool fields) {
    const Object& o = *b.object;
    // Only a marked collider can have new sizes (fields are read on markDirty); a moved one can
    // have a new scale.
    if ((fields || c.marked) ? !c.params.same(*c.collider, c.object->lossyScale()) : c.params.scale != c.object->lossyScale())
        return true;
    // On the body's own object the collider cannot move relative to it; sizes, centre and scale
    // were checked above.
    if (c.object == b.object || !c.shape) return false;
    glm::quat inv = glm::inverse(o.worldRotation());
    glm::quat relRot = inv * c.object->worldRotation();
    glm::vec3 relPos = inv * (c.object->worldPosition() - o.worldPosition()) +
                       relRot * (c.collider->center * c.object->lossyScale());
    btTransform now(bt(relRot), bt(relPos));
    // A child that moves along with its body gives slightly different numbers each time, so small
    // differences are let through. The dot product is taken as absolute because q and -q are the
    // same rotation.
    return !(now.getOrigin() - c.inBody.getOrigin()).fuzzyZero() ||
           std::abs(std::abs(now.getRotation().dot(c.inBody.getRotation())) - 1.0f) > 1e-6f;
}
}  // namespace

void PhysicsWorld::syncBodies(bool full) {
    // Parts that moved or were marked reshape their body: a body of one collider on its own
    // object keeps its Bullet body and gets the new shape; any other is built anew.
    for (ColliderRec* c : s_->pending) {
        // Colliders without a body are left to syncStatics, and a body already due for a rebuild
        // needs no further checks.
        if (!c->alive || !c->body || c->body->needsBuild) continue;
        BodyRec& b = *c->body;
        if (!partChanged(b, *c, false)) continue;
        if (c->object == b.object && b.colliders.size() == 1 && b.parts.size() == 1 && b.parts[0] == c)
            b.needsReshape = true;
        else
            b.needsBuild = true;
    }
    for (auto& up : s_->bodies) {
        BodyRec& b = *up;
        if (!b.alive) continue;
        const Object& o = *b.object;
        const bool moved = b.moved || full;
        b.moved = false;
        if (moved && !b.needsBuild) {
            if (o.lossyScale() != b.builtScale) b.needsBuild = true;
            if (full)
                for (ColliderRec* c : b.colliders) {
                    if (b.needsBuild) break;
                    if (partChanged(b, *c, true)) b.needsBuild = true;
                }
            if (PhysicsSettings::layerIndex(o.layer()) != b.owner.layer) b.needsBuild = true;
        }
        // When reshaping is refused, the body is built anew in the same pass.
        if (b.needsBuild || (b.needsReshape && !reshapeBody(b))) buildBody(b);
        b.needsReshape = false;
        if (!b.body) continue;
        // The switches are plain fields that code writes at any time: looked at in every sync.
        const BodySettings s = BodySettings::of(*b.rb, s_->gravity);
        // These two decide Bullet's mass and flags and which pairs may form, so they take a new
        // body; other switches can be set on the existing one.
        if (s.isKinematic != b.applied.isKinematic || s.detectCollisions != b.applied.detectCollisions) {
            buildBody(b);
            applySettings(b, s);
        } else if (!(s == b.applied)) {
            applySettings(b, s);
        }
        if (!moved) continue;
        const glm::vec3 p = o.worldPosition();
        const glm::quat r = o.worldRotation();
        // writeBack stores what it wrote, so a body's own motion ends here and only a placement
        // set by other code moves the Bullet body.
        if (p == b.lastPos && r == b.lastRot) continue;
        btTransform t(bt(r), bt(p));
        if (b.hasOffset) t = t * b.offset;
        b.body->setWorldTransform(t);
        // A kinematic body keeps its previous placement there, so the step derives its velocity.
        if (!b.applied.isKinematic) b.body->setInterpolationWorldTransform(t);
        s_->world.updateSingleAabb(b.body.get());
        b.body->activate(true);
        b.lastPos = p;
        b.lastRot = r;
    }
}

// Updates a static collider or trigger at the least cost that will do: rebuilt when its fields,
// scale or layer changed, moved when only its placement did, otherwise left alone.
void PhysicsWorld::syncStatic(ColliderRec& c, bool full) {
    if (!c.needsBuild && ((full || c.marked) ? !c.params.same(*c.collider, c.object->lossyScale())
                                           : c.params.scale != c.object->lossyScale()))
        c.needsBuild = true;
    if (!c.needsBuild && c.object3d && PhysicsSettings::layerIndex(c.object->layer()) != c.owner.layer)
        c.needsBuild = true;
    if (c.needsBuild) {
        buildStatic(c);
        return;
    }
    // Null when the shape could not be made.
    if (!c.object3d) return;
    const glm::vec3 p = c.object->worldPosition();
    const glm::quat r = c.object->worldRotation();
    if (p == c.lastPos && r == c.lastRot) return;
    c.object3d->setWorldTransform(shapeFrame(*c.collider));
    c.object3d->setInterpolationWorldTransform(c.object3d->getWorldTransform());
    s_->world.updateSingleAabb(c.object3d.get());
    // Triggers take no part in contacts, so there is no need to wake them.
    if (!c.trigger) wakeForOneStep(c.object3d.get());
    c.placedSincePass = true;
    c.lastPos = p;
    c.lastRot = r;
}

void PhysicsWorld::syncStatics(bool full) {
    auto& pending = s_->pending;
    if (full) {
        for (auto& up : s_->colliders)
            if (up->alive && !up->body) syncStatic(*up, true);
    } else {
        // In creation order, as a full pass would take them, so that runs repeat exactly.
        std::sort(pending.begin(), pending.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
        for (ColliderRec* c : pending)
            if (c->alive && !c->body) syncStatic(*c, false);
    }
    // Clears the list for colliders of bodies as well, so this must run after syncBodies, which
    // reads both the list and the marks.
    for (ColliderRec* c : pending) c->pending = c->marked = false;
    pending.clear();
}

// Brings Bullet up to date with the scene. Dead records go first, then moves are collected, then
// ownership is settled if the structure changed, and only then are bodies and static objects
// updated, because both depend on who owns each collider.
void PhysicsWorld::sync() {
    ++s_->generation;
    compact();
    if (physicsSettings().gravity != s_->gravity) {
        s_->gravity = physicsSettings().gravity;
        s_->world.setGravity(bt(s_->gravity));
    }
    s_->world.getSolverInfo().m_numIterations = physicsSettings().solverIterations;
    takeMoved();
    // Re-parenting can change which body a collider belongs to, and a trigger flag which
    // kind of thing it is.
    if (scene_->hierarchyChanges() != s_->seenHierarchy) {
        s_->seenHierarchy = scene_->hierarchyChanges();
        s_->structureDirty = true;
    }
    if (!s_->structureDirty)
        for (ColliderRec* c : s_->pending)
            if (c->alive && c->collider->isTrigger != c->trigger) {
                s_->structureDirty = true;
                break;
            }
    const bool full = s_->structureDirty;
    if (full) rebuildStructure();
    syncBodies(full);
    syncStatics(full);
    s_->changed = false;
    // Stored last, so needsSync stays false until something changes again.
    s_->syncedChanges = scene_->followedChanges();
}

void PhysicsWorld::writeBack() {
    for (auto& up : s_->bodies) {
        BodyRec& b = *up;
        if (!b.alive || !b.body || b.applied.isKinematic) continue;
        const bool awake = b.body->isActive();
        // The awake flag from the previous step gives a body that has just fallen asleep one last
        // write, so its object rests exactly where the body does. After that it costs nothing.
        if (awake || b.awake) {
            btTransform t = b.body->getWorldTransform();
            // Undoes the offset: with offset (0, 1, 0), an unrotated body at (0, 5, 0) puts its
            // object at (0, 4, 0).
            if (b.hasOffset) t = t * b.offset.inverse();
            Object& o = *b.object;
            o.setWorldPlacement(gl(t.getOrigin()), gl(t.getRotation()));
            // Read back from the object, since going through a parent's transform may round the
            // values and syncBodies compares them exactly.
            b.lastPos = o.worldPosition();
            b.lastRot = o.worldRotation();
        }
        b.awake = awake;
    }
}

// Runs one physics step: sync, spend the collected forces, simulate, write the results to the
// objects, then update the triggers, which therefore see the new placements.
void PhysicsWorld::step(float dt) {
    sync();
    for (auto& up : s_->bodies) {
        BodyRec& b = *up;
        if (!b.alive) continue;
        RigidBody& rb = *b.rb;
        if (rb.pendingForce == glm::vec3(0.0f)) continue;
        if (b.body && !b.applied.isKinematic) {
            b.body->applyCentralForce(bt(rb.pendingForce));
            b.body->activate(true);
        }
        // Cleared even when no body could take it, so forces do not pile up for later.
        rb.pendingForce = glm::vec3(0.0f);
    }
    auto& woken = s_->wokenStepping;
    // The swap empties s_->woken, which can then collect objects for the following step.
    woken.swap(s_->woken);
    ++s_->generation;
    // With 0 substeps Bullet advances by exactly dt in one go and does not cut the time into its
    // own fixed steps.
    s_->world.stepSimulation(dt, 0);
    for (btCollisionObject* o : woken) o->setActivationState(ISLAND_SLEEPING);
    woken.clear();
    ++steps_;
    writeBack();
    s_->syncedChanges = scene_->followedChanges();  // the bodies' own moves need no sync before the next step
    updateTriggers();
}

}  // namespace engine
