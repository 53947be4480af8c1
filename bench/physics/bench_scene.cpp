// The level benchmark scene built the way a game builds a level: objects with rigid bodies
// and colliders, trigger volumes whose enter/leave go to a component on their object,
// kinematic platforms moved by a component, and K script components with a per-frame step,
// all run by the engine's frame loop (physics step 1/50 s, frames of 1/60 s).
#include <chrono>

#include "bench/physics/level_scene.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

using namespace engine;
using levelbench::Counts;
using levelbench::Params;

namespace {

enum Layer { Shapes = 0, Character = 8, Scenery = 9, Platforms = 10, Triggers = 11 };

struct Pad : Component {
    Counts* counts = nullptr;
    void onEnter(Collider&) override { ++counts->enters; }
    void onLeave(Collider&) override { ++counts->exits; }
};

// Polls its trigger once a frame instead of using enter and leave events. p, counts and watched
// must be set before the first frame, as none is checked for null.
struct Script : Component {
    const Params* p = nullptr;
    Counts* counts = nullptr;
    Collider* watched = nullptr;
    int k = 0;
    bool last = false;
    float acc = 0;
    void onFrame() override {
        const bool on = watched->occupantCount() > 0;
        // Only a change between empty and occupied counts: a second shape joining the first, or a
        // visit that begins and ends between two frames, leaves toggles alone.
        if (on != last) {
            ++counts->toggles;
            last = on;
        }
        acc += time().frame();
        // With RAY_EVERY at 4, scripts 0, 4, 8 and so on cast a ray every frame and the others
        // never do. Triggers are kept out twice, by clearing their layer's bit and by the query
        // setting.
        if (k % p->RAY_EVERY == 0) {
            RaycastHit hit;
            if (raycast(scene(), p->rayOrigin(k), {0, -1, 0}, hit, 7.0f, kAllLayers & ~(1u << Triggers),
                        QueryTriggers::Ignore))
                ++counts->rayhits;
        }
    }
};

/// Respawns shapes, steers the character and moves the platforms before each step.
struct Director : Component {
    const Params* p = nullptr;
    Counts* counts = nullptr;
    std::vector<RigidBody*> shapes, platforms;
    RigidBody* character = nullptr;
    int n = 0;
    void onPhysicsStep() override {
        if (p->stats) {
            int awake = 0;
            for (auto* s : shapes) awake += s->isSleeping() ? 0 : 1;
            counts->awakeSum += awake;
            ++counts->awakeSamples;
        }
        // A respawn clears both velocities, or the shape would carry its old fall into the new
        // place, and wakes the body in case it had come to rest.
        for (int i = 0; i < p->S; ++i) {
            if (!p->respawnsAt(i, n)) continue;
            RigidBody& rb = *shapes[static_cast<std::size_t>(i)];
            rb.object().setWorldRotation(p->spawnRotation(i));
            rb.object().setWorldPosition(p->spawnPosition(i));
            rb.setVelocity(glm::vec3(0.0f));
            rb.setAngularVelocity(glm::vec3(0.0f));
            rb.wakeUp();
        }
        character->setVelocity(p->characterVelocity(n, character->object().worldPosition(), character->velocity().y));
        for (int i = 0; i < p->P; ++i)
            platforms[static_cast<std::size_t>(i)]->object().setWorldPosition(p->platformPosition(i, n));
        // Counts physics steps, not frames, so respawns and platform paths follow simulated time
        // alone.
        ++n;
    }
};

// BoxCollider takes full edge lengths while Params gives half extents: half 0.8, 0.1, 0.8 becomes
// size 1.6, 0.2, 1.6. The caller sets friction or the trigger flag on the returned collider.
BoxCollider& box(Scene& s, const char* name, const Params::Box& b, int layer) {
    Object& o = s.createObject(name);
    o.setWorldPosition(b.pos);
    o.setLayer(layer);
    auto& c = o.add<BoxCollider>();
    c.size = b.half * 2.0f;
    return c;
}

void build(Runtime& rt, const Params& p, Counts& counts) {
    PhysicsSettings& settings = physicsSettings();
    settings.gravity = {0, -9.8f, 0};
    // Among these four layers only the character against scenery, platforms and triggers is left
    // on; character against character goes off too. Shapes is in neither list, so its own settings
    // are untouched.
    for (int a : {Character, Scenery, Platforms, Triggers})
        for (int b : {Character, Scenery, Platforms, Triggers})
            if (!(a == Character && b != Character) && !(b == Character && a != Character)) settings.setLayerCollision(a, b, false);
    rt.time().setPhysicsStep(levelbench::kStep);
    Scene& s = rt.newScene("level-bench");

    for (auto& b : p.statics()) box(s, "scenery", b, Scenery).friction = 1.0f;

    auto& director = s.createObject("director").add<Director>();
    director.p = &p;
    director.counts = &counts;
    const std::vector<glm::vec3> hull = levelbench::hullPoints();
    for (int i = 0; i < p.S; ++i) {
        Object& o = s.createObject("shape" + std::to_string(i));
        o.setWorldRotation(p.spawnRotation(i));
        o.setWorldPosition(p.spawnPosition(i));
        Collider* c = nullptr;
        // The four collider kinds take turns, so shape 6 is a cylinder (6 % 4 = 2).
        switch (i % 4) {
            case 0: c = &o.add<BoxCollider>(); break;
            case 1: c = &o.add<SphereCollider>(); break;
            case 2: {
                o.setLocalScale({1.2f, 0.3f, 1.2f});
                auto& m = o.add<MeshCollider>();
                m.primitive = "cylinder";
                c = &m;
                break;
            }
            default: {
                auto& m = o.add<MeshCollider>();
                m.points = hull;
                c = &m;
                break;
            }
        }
        c->friction = 1.0f;
        c->restitution = 0.0f;
        auto& rb = o.add<RigidBody>();
        rb.mass = 1.0f;
        rb.drag = rb.angularDrag = 0.1f;
        director.shapes.push_back(&rb);
    }

    Object& ch = s.createObject("character");
    ch.setWorldPosition(p.characterStart());
    ch.setLayer(Character);
    auto& cap = ch.add<CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 1.8f;
    cap.friction = 1.0f;
    auto& crb = ch.add<RigidBody>();
    crb.mass = 5.0f;
    crb.drag = crb.angularDrag = 0.1f;
    // With all three axes frozen the capsule stays upright when it is hit. It is also kept from
    // sleeping, since Director steers it by velocity at every step.
    crb.freezeRotation(true, true, true);
    crb.neverSleep = true;
    director.character = &crb;

    for (int i = 0; i < p.P; ++i) {
        auto& c = box(s, "platform", {{0.8f, 0.1f, 0.8f}, p.platformPosition(i, 0)}, Platforms);
        c.friction = 0.5f;
        auto& rb = c.object().add<RigidBody>();
        rb.isKinematic = true;
        director.platforms.push_back(&rb);
    }

    std::vector<Collider*> triggers;
    for (int j = 0; j < p.T; ++j) {
        auto& c = box(s, j < p.S ? "pad" : "hazard", p.trigger(j), Triggers);
        c.isTrigger = true;
        c.object().add<Pad>().counts = &counts;
        triggers.push_back(&c);
    }

    for (int k = 0; k < p.K; ++k) {
        auto& sc = s.createObject("script").add<Script>();
        sc.p = &p;
        sc.counts = &counts;
        sc.k = k;
        // Scripts are dealt out to the triggers in turn: with 4 triggers, script 5 watches trigger
        // 1. The remainder needs T to be at least 1 whenever there are scripts.
        sc.watched = triggers[static_cast<std::size_t>(k % p.T)];
    }
    s.system<PhysicsWorld>().sync();  // build every Bullet object before timing starts
}

}  // namespace

int main(int argc, char** argv) {
    Params p;
    if (!p.parse(argc, argv)) return 2;
    Counts counts;
    // Declared after p and counts so that it is destroyed before them: the components in its scene
    // keep pointers to both.
    Runtime rt("/tmp/shapes-bench-scene");
    rt.addModule(makePhysicsModule());
    build(rt, p, counts);

    const auto start = std::chrono::steady_clock::now();
    long steps = 0;
    // The run length is set in steps. Frames are shorter than steps, so some frames run none and
    // the frame count ends up above N.
    while (steps < p.N) {
        rt.frame(levelbench::kFrame);
        steps += rt.lastPhysicsSteps();
        ++counts.frames;
    }
    const double wallUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

    // Sums the final positions of the shapes and the character as a rough fingerprint of the
    // simulation. Scenery and triggers are given no rigid body, and platforms are skipped as
    // kinematic.
    double checksum = 0;
    for (auto& o : rt.scene()->objects())
        if (auto* rb = o->find<RigidBody>(); rb && !rb->isKinematic) {
            const glm::vec3 q = o->worldPosition();
            checksum += static_cast<double>(q.x) + q.y + q.z;
        }
    levelbench::printResult("engine", p, counts, wallUs, checksum);
    return 0;
}
