// The level benchmark scene stepped through Bullet directly, without the engine: the
// baseline against which the engine's layer is measured. It does what a careful hand-written
// Bullet program would: collision groups and masks for the filter table, shared shapes,
// static triggers without contact response read from the contact manifolds after each step,
// and plain structs for the script components.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>

#include "bench/physics/level_scene.h"

using levelbench::Counts;
using levelbench::Params;

namespace {

enum Group : int { Shape = 1, Character = 2, Scenery = 4, Platform = 8, Trigger = 16 };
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
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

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
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

struct Script {
    int trigger = 0;
    bool last = false;
    float acc = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Params p;
    if (!p.parse(argc, argv)) return 2;
    Counts counts;
    World w;
    w.world.setGravity(btVector3(0, -9.8f, 0));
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
    for (auto& q : levelbench::hullPoints()) hull->addPoint(bt(q), false);
    hull->recalcLocalAabb();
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

    // Triggers: user index = group, user index 2 = trigger number; bodies: user index 2 = their number.
    std::vector<std::vector<int>> occupants(static_cast<std::size_t>(p.T)), now(static_cast<std::size_t>(p.T));
    for (int j = 0; j < p.T; ++j) {
        const auto b = p.trigger(j);
        btRigidBody& r = w.add(box(b.half), 0, btTransform(btQuaternion::getIdentity(), bt(b.pos)), Trigger, 0.5f);
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        r.setUserIndex2(j);
        w.world.addRigidBody(&r, Trigger, maskOf(Trigger));
    }
    for (int i = 0; i < p.S; ++i) shapes[static_cast<std::size_t>(i)]->setUserIndex2(i);
    character.setUserIndex2(p.S);

    std::vector<Script> scripts(static_cast<std::size_t>(p.K));
    for (int k = 0; k < p.K; ++k) scripts[static_cast<std::size_t>(k)].trigger = k % p.T;

    const auto start = std::chrono::steady_clock::now();
    long acc300 = 0;  // the frame accumulator in 1/300 s: a frame adds 5, a step takes 6
    int n = 0;
    while (n < p.N) {
        acc300 += 5;
        while (acc300 >= 6 && n < p.N) {
            acc300 -= 6;
            if (p.stats) {
                int awake = 0;
                for (auto* s : shapes) awake += s->isActive() ? 1 : 0;
                counts.awakeSum += awake;
                ++counts.awakeSamples;
            }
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
            for (int i = 0; i < p.P; ++i)
                platforms[static_cast<std::size_t>(i)]->setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), bt(p.platformPosition(i, n))));
            w.world.stepSimulation(levelbench::kStep, 0);

            for (auto& v2 : now) v2.clear();
            const int manifolds = w.dispatcher.getNumManifolds();
            for (int m = 0; m < manifolds; ++m) {
                btPersistentManifold* pm = w.dispatcher.getManifoldByIndexInternal(m);
                const btCollisionObject* a = pm->getBody0();
                const btCollisionObject* b = pm->getBody1();
                const bool aTrigger = a->getUserIndex() == Trigger;
                if (!aTrigger && b->getUserIndex() != Trigger) continue;
                const btCollisionObject* t = aTrigger ? a : b;
                const btCollisionObject* o = aTrigger ? b : a;
                for (int k = 0; k < pm->getNumContacts(); ++k)
                    if (pm->getContactPoint(k).getDistance() < 0) {
                        now[static_cast<std::size_t>(t->getUserIndex2())].push_back(o->getUserIndex2());
                        break;
                    }
            }
            for (int j = 0; j < p.T; ++j) {
                auto& cur = now[static_cast<std::size_t>(j)];
                auto& before = occupants[static_cast<std::size_t>(j)];
                std::sort(cur.begin(), cur.end());
                cur.erase(std::unique(cur.begin(), cur.end()), cur.end());
                if (cur == before) continue;
                std::size_t x = 0, y = 0;
                while (x < before.size() || y < cur.size()) {
                    if (y == cur.size() || (x < before.size() && before[x] < cur[y])) ++counts.exits, ++x;
                    else if (x == before.size() || cur[y] < before[x]) ++counts.enters, ++y;
                    else ++x, ++y;
                }
                before = cur;
            }
            ++n;
        }
        for (int k = 0; k < p.K; ++k) {
            Script& s = scripts[static_cast<std::size_t>(k)];
            const bool on = !occupants[static_cast<std::size_t>(s.trigger)].empty();
            if (on != s.last) {
                ++counts.toggles;
                s.last = on;
            }
            s.acc += levelbench::kFrame;
            if (k % p.RAY_EVERY == 0) {
                const btVector3 from = bt(p.rayOrigin(k));
                const btVector3 to(from.x(), -1.0f, from.z());
                btCollisionWorld::ClosestRayResultCallback ray(from, to);
                ray.m_collisionFilterGroup = Shape;
                ray.m_collisionFilterMask = Shape | Character | Scenery | Platform;
                w.world.rayTest(from, to, ray);
                if (ray.hasHit()) ++counts.rayhits;
            }
        }
        ++counts.frames;
    }
    const double wallUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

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
