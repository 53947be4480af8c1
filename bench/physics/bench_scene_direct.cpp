// The level benchmark scene stepped through Bullet directly, without the engine: the
// baseline against which the engine's layer is measured. It does what a careful hand-written
// Bullet program would: collision groups and masks for the filter table, shared shapes, and
// each trigger a ghost object that the solver never sees. The broadphase keeps every ghost's
// list of candidate objects; after each step each candidate whose bounding box still meets
// the trigger's is confirmed by one GJK distance test (margins included, never a penetration
// depth), and enters and exits come from the sorted difference of each trigger's inside set.
// The scripts are plain components with a virtual per-frame call, run in order.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>

#include "bench/physics/level_scene.h"

using levelbench::Counts;
using levelbench::Params;

namespace {

// Each group is a single bit because Bullet ANDs the group of one object with the mask of the
// other.
enum Group : int { Shape = 1, Character = 2, Scenery = 4, Platform = 8, Trigger = 16 };
// Entries 1 to 5 follow the order of Group. Bullet needs both masks to agree, so the table is
// symmetric: shapes meet everything, the character everything but its own group, and scenery,
// platforms and triggers only shapes and the character, which rules out pairs among those three.
constexpr int kMask[] = {0, Shape | Character | Scenery | Platform | Trigger, Shape | Scenery | Platform | Trigger,
                         Shape | Character, Shape | Character, Shape | Character};
int maskOf(int group) {
    switch (group) {
        case Shape: return kMask[1];
        case Character: return kMask[2];
        case Scenery: return kMask[3];
        case Platform: return kMask[4];
        default: return kMask[5];
    }
}

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// btQuaternion takes w last, whereas the glm::quat constructor takes it first, so the parts are
// passed by name.
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

/// Pairs with a ghost object get no contact points: the trigger pass tests them itself.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
            b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
            return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

/// Whether two convex shapes overlap, margins included: GJK on the shapes without their
/// margins, then the distance against the sum of the margins. GJK reporting the cores inside
/// each other (or failing, which it does when they just touch) counts as overlapping.
bool overlaps(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
    // Two boxes with margins of 0.04 overlap once their cores are closer than 0.08. Bullet treats
    // a sphere as a point whose margin is its radius, so a sphere of radius 0.5 meets such a box
    // when its centre is within 0.54 of the box's core.
    return r.distance < a->getMargin() + b->getMargin();
}

// Member order matters: world keeps pointers to the dispatcher, broadphase, solver and
// configuration, so they are built before it and destroyed after it. The shapes, bodies and ghosts
// come later and are destroyed before world, which is why the destructor first takes the objects
// out of it.
struct World {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGhostObject>> ghosts;

    // Creates a body owned by this struct but does not put it into the world; the caller does that
    // with addRigidBody once flags and damping are set. A mass of 0 makes the body static and
    // leaves its inertia at zero.
    btRigidBody& add(btCollisionShape* shape, float mass, const btTransform& t, int group, float friction) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = friction;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        b.setWorldTransform(t);
        b.setInterpolationWorldTransform(t);
        b.setUserIndex(group);
        return b;
    }
    ~World() {
        for (auto& g : ghosts) world.removeCollisionObject(g.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

struct Component {
    virtual ~Component() = default;
    virtual void onFrame(float dt) = 0;
};

/// The per-frame script: watches one trigger and, every RAY_EVERY-th, casts a ray.
struct Script : Component {
    const Params* p = nullptr;
    Counts* counts = nullptr;
    btCollisionWorld* world = nullptr;
    const std::vector<int>* watched = nullptr;  // the trigger's inside set
    int k = 0;
    bool last = false;
    float acc = 0;
    void onFrame(float dt) override {
        const bool on = !watched->empty();
        if (on != last) {
            ++counts->toggles;
            last = on;
        }
        acc += dt;
        if (k % p->RAY_EVERY == 0) {
            const btVector3 from = bt(p->rayOrigin(k));
            // The ray ends at the fixed height y = -1 whatever its origin, so its length depends
            // on where it starts.
            const btVector3 to(from.x(), -1.0f, from.z());
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            // The filter works both ways for rays too. The ray poses as a Shape, which the mask of
            // every group accepts, so its own mask decides, and that leaves out Trigger.
            ray.m_collisionFilterGroup = Shape;
            ray.m_collisionFilterMask = Shape | Character | Scenery | Platform;
            world->rayTest(from, to, ray);
            if (ray.hasHit()) ++counts->rayhits;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Params p;
    if (!p.parse(argc, argv)) return 2;
    Counts counts;
    World w;
    w.world.setGravity(btVector3(0, -9.8f, 0));
    // Without this callback Bullet does not fill the ghosts' lists of overlapping objects, and no
    // trigger would ever see an occupant. It is registered before any object enters the world.
    w.broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&w.ghostPairs);
    // From here on only active objects have their bounding boxes recomputed in a step. That is why
    // the moving platforms below must never deactivate, while the triggers are put to sleep.
    w.world.setForceUpdateAllAabbs(false);

    auto box = [&](const glm::vec3& half) {
        w.shapes.push_back(std::make_unique<btBoxShape>(bt(half)));
        return w.shapes.back().get();
    };
    for (auto& b : p.statics()) {
        btRigidBody& r = w.add(box(b.half), 0, btTransform(btQuaternion::getIdentity(), bt(b.pos)), Scenery, 1.0f);
        w.world.addRigidBody(&r, Scenery, maskOf(Scenery));
    }

    btCollisionShape* kinds[4] = {box({0.5f, 0.5f, 0.5f}), nullptr, nullptr, nullptr};
    w.shapes.push_back(std::make_unique<btSphereShape>(0.5f));
    kinds[1] = w.shapes.back().get();
    w.shapes.push_back(std::make_unique<btCylinderShape>(btVector3(0.6f, 0.15f, 0.6f)));
    kinds[2] = w.shapes.back().get();
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update for each point, so recalcLocalAabb must
    // follow once all the points are in.
    for (auto& q : levelbench::hullPoints()) hull->addPoint(bt(q), false);
    hull->recalcLocalAabb();
    // The pointer is taken before the move below, after which hull is null.
    kinds[3] = hull.get();
    w.shapes.push_back(std::move(hull));

    std::vector<btRigidBody*> shapes;
    for (int i = 0; i < p.S; ++i) {
        btRigidBody& b = w.add(kinds[i % 4], 1.0f, btTransform(bt(p.spawnRotation(i)), bt(p.spawnPosition(i))), Shape, 1.0f);
        b.setRestitution(0);
        b.setDamping(0.1f, 0.1f);
        w.world.addRigidBody(&b, Shape, maskOf(Shape));
        shapes.push_back(&b);
    }

    // btCapsuleShape takes the height between the centres of its end caps: 1.0 plus two radii of
    // 0.4 makes a capsule 1.8 tall.
    w.shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.0f));
    btRigidBody& character =
        w.add(w.shapes.back().get(), 5.0f, btTransform(btQuaternion::getIdentity(), bt(p.characterStart())), Character, 1.0f);
    character.setDamping(0.1f, 0.1f);
    character.setAngularFactor(btVector3(0, 0, 0));
    character.setActivationState(DISABLE_DEACTIVATION);
    w.world.addRigidBody(&character, Character, maskOf(Character));

    btCollisionShape* platformShape = box({0.8f, 0.1f, 0.8f});
    std::vector<btRigidBody*> platforms;
    for (int i = 0; i < p.P; ++i) {
        btRigidBody& b = w.add(platformShape, 0, btTransform(btQuaternion::getIdentity(), bt(p.platformPosition(i, 0))),
                               Platform, 0.5f);
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
        w.world.addRigidBody(&b, Platform, maskOf(Platform));
        platforms.push_back(&b);
    }

    // Bodies: user index = group, user index 2 = their number (the character is S).
    for (int i = 0; i < p.S; ++i) shapes[static_cast<std::size_t>(i)]->setUserIndex2(i);
    character.setUserIndex2(p.S);
    // occupants holds each trigger's inside set after the last step, and now is where the next one
    // is gathered. Neither outer vector may be resized later, because the scripts keep pointers to
    // elements of occupants.
    std::vector<std::vector<int>> occupants(static_cast<std::size_t>(p.T)), now(static_cast<std::size_t>(p.T));
    std::vector<btGhostObject*> triggers;
    for (int j = 0; j < p.T; ++j) {
        const auto b = p.trigger(j);
        auto g = std::make_unique<btGhostObject>();
        g->setCollisionShape(box(b.half));
        g->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.pos)));
        // Fixed like the scenery: its bounding box is not recomputed every step.
        g->setCollisionFlags(g->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        g->setActivationState(ISLAND_SLEEPING);
        g->setUserIndex(Trigger);
        g->setUserIndex2(j);
        w.world.addCollisionObject(g.get(), Trigger, maskOf(Trigger));
        triggers.push_back(g.get());
        w.ghosts.push_back(std::move(g));
        // S + 1 is the most a trigger can hold, all the shapes and the character, so gathering
        // needs no allocation in the timed loop. Both lists get the room because they are swapped.
        occupants[static_cast<std::size_t>(j)].reserve(static_cast<std::size_t>(p.S) + 1);
        now[static_cast<std::size_t>(j)].reserve(static_cast<std::size_t>(p.S) + 1);
    }

    std::vector<std::unique_ptr<Component>> components;
    for (int k = 0; k < p.K; ++k) {
        auto sc = std::make_unique<Script>();
        sc->p = &p;
        sc->counts = &counts;
        sc->world = &w.world;
        sc->watched = &occupants[static_cast<std::size_t>(k % p.T)];
        sc->k = k;
        components.push_back(std::move(sc));
    }

    const auto start = std::chrono::steady_clock::now();
    long acc300 = 0;  // the frame accumulator in 1/300 s: a frame adds 5, a step takes 6
    int n = 0;
    while (n < p.N) {
        // Whole numbers keep the ratio of 6 frames to 5 steps exact. From 0, the first frame
        // reaches 5 and runs no step; the second reaches 10, runs one and leaves 4; the next four
        // leave 3, 2, 1 and 0.
        acc300 += 5;
        while (acc300 >= 6 && n < p.N) {
            acc300 -= 6;
            if (p.stats) {
                int awake = 0;
                for (auto* s : shapes) awake += s->isActive() ? 1 : 0;
                counts.awakeSum += awake;
                ++counts.awakeSamples;
            }
            // Both transforms are set so that Bullet sees no movement between the old place and
            // the new one. A shape that had fallen asleep would hang at its spawn point without
            // the forced activation.
            for (int i = 0; i < p.S; ++i) {
                if (!p.respawnsAt(i, n)) continue;
                btRigidBody& b = *shapes[static_cast<std::size_t>(i)];
                const btTransform t(bt(p.spawnRotation(i)), bt(p.spawnPosition(i)));
                b.setWorldTransform(t);
                b.setInterpolationWorldTransform(t);
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.activate(true);
            }
            const btVector3& cp = character.getWorldTransform().getOrigin();
            const glm::vec3 v = p.characterVelocity(n, {cp.x(), cp.y(), cp.z()}, character.getLinearVelocity().y());
            character.setLinearVelocity(bt(v));
            // Unlike in a respawn, the interpolation transform is left alone: Bullet takes a
            // kinematic body's velocity from the difference between the two, and contacts need
            // that velocity to carry what stands on a platform.
            for (int i = 0; i < p.P; ++i)
                platforms[static_cast<std::size_t>(i)]->setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), bt(p.platformPosition(i, n))));
            // With 0 substeps Bullet advances exactly once by the given time and keeps no
            // accumulator of its own, so n matches the steps simulated.
            w.world.stepSimulation(levelbench::kStep, 0);

            for (int j = 0; j < p.T; ++j) {
                btGhostObject& g = *triggers[static_cast<std::size_t>(j)];
                // This cast and the one on the candidate's shape hold because every shape built
                // here is convex; a triangle mesh or a compound would need another test.
                const auto* gs = static_cast<const btConvexShape*>(g.getCollisionShape());
                const btBroadphaseProxy* gp = g.getBroadphaseHandle();
                auto& cur = now[static_cast<std::size_t>(j)];
                // After the swap below, this list still holds the set from before the last change.
                cur.clear();
                for (int m = 0; m < g.getNumOverlappingObjects(); ++m) {
                    const btCollisionObject* o = g.getOverlappingObject(m);
                    const btBroadphaseProxy* op = o->getBroadphaseHandle();
                    if (!TestAabbAgainstAabb2(gp->m_aabbMin, gp->m_aabbMax, op->m_aabbMin, op->m_aabbMax)) continue;
                    if (overlaps(gs, g.getWorldTransform(), static_cast<const btConvexShape*>(o->getCollisionShape()),
                                 o->getWorldTransform()))
                        cur.push_back(o->getUserIndex2());
                }
                auto& before = occupants[static_cast<std::size_t>(j)];
                // The broadphase gives candidates in no useful order, and both the equality test
                // and the merge need sorted numbers.
                std::sort(cur.begin(), cur.end());
                if (cur == before) continue;
                std::size_t x = 0, y = 0;
                // Merges the two sorted lists. From {1, 3, 5} to {3, 4}: 1 is only in the old list
                // and exits, 3 is in both, 4 is new and enters, and 5 exits once the new list has
                // run out.
                while (x < before.size() || y < cur.size()) {
                    if (y == cur.size() || (x < before.size() && before[x] < cur[y])) ++counts.exits, ++x;
                    else if (x == before.size() || cur[y] < before[x]) ++counts.enters, ++y;
                    else ++x, ++y;
                }
                // Swapping exchanges the contents but not the vector objects, so the scripts'
                // watched pointers now see the new set.
                before.swap(cur);
            }
            ++n;
        }
        // Scripts run once per frame after its steps, also in a frame that had no step.
        for (auto& c : components) c->onFrame(levelbench::kFrame);
        ++counts.frames;
    }
    const double wallUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

    // Covers the shapes and the character, adding in double so that less is lost to rounding.
    double checksum = 0;
    for (auto* b : shapes) {
        const btVector3& q = b->getWorldTransform().getOrigin();
        checksum += static_cast<double>(q.x()) + q.y() + q.z();
    }
    const btVector3& q = character.getWorldTransform().getOrigin();
    checksum += static_cast<double>(q.x()) + q.y() + q.z();
    levelbench::printResult("direct", p, counts, wallUs, checksum);
    return 0;
}
