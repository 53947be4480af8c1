// A physics world in steady state allocates nothing per step: every heap allocation is
// counted (operator new, and Bullet's own allocator) over many steps of a scene that keeps
// moving, bodies entering and leaving a trigger, a kinematic platform, and a ray and a sphere
// cast every step. A separate executable, as it replaces the global operator new.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/physics/physics_fixture.h"

namespace {

long g_allocations = 0;

void* counted(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* bulletAlloc(std::size_t n) {
    ++g_allocations;
    return std::malloc(n);
}
void bulletFree(void* p) { std::free(p); }

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;
using phystest::PhysicsTest;

/// Counts enters and leaves without allocating (the test's own log would).
struct Counter : Component {
    int enters = 0, leaves = 0;
    void onEnter(Collider&) override { ++enters; }
    void onLeave(Collider&) override { ++leaves; }
};

/// Every step: sends a ball back above the pad now and then, lifts and lowers a platform,
/// steers a capsule, and casts a ray and a sphere.
struct Driver : Component {
    RigidBody* ball = nullptr;
    RigidBody* walker = nullptr;
    Object* platform = nullptr;
    int n = 0, hits = 0;
    void onPhysicsStep() override {
        if (n % 60 == 0) {
            ball->object().setWorldPosition({0, 2, 0});
            ball->setVelocity({0, 0, 0});
            ball->wakeUp();
        }
        platform->setWorldPosition({3, 0.2f + 0.2f * static_cast<float>(n % 50) / 50.0f, 0});
        const float side = (n / 40) % 2 ? 1.0f : -1.0f;
        walker->setVelocity({side * 2.0f, walker->velocity().y, 0});
        RaycastHit hit;
        if (raycast(scene(), walker->object().worldPosition() + glm::vec3(0, 0.1f, 0), {0, -1, 0}, hit, 0.5f)) ++hits;
        if (sphereCast(scene(), walker->object().worldPosition(), 0.2f, {0, 1, 0}, hit, 3.0f, kAllLayers,
                       QueryTriggers::Ignore))
            ++hits;
        ++n;
    }
};

TEST_F(PhysicsTest, SteadyStepsAllocateNothing) {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    floor();
    auto& padObject = make("pad", {0, 0.5f, 0});
    auto& pad = padObject.add<BoxCollider>();
    pad.size = {3, 1, 3};
    pad.isTrigger = true;
    auto& counter = padObject.add<Counter>();
    for (int i = 0; i < 3; ++i) box("resting" + std::to_string(i), {-1.0f + static_cast<float>(i), 0.5f, 1.0f}, glm::vec3(0.4f));
    auto& ball = sphere("ball", {0, 2, 0}, 0.3f);
    auto& platform = box("platform", {3, 0.2f, 0}, {1.5f, 0.2f, 1.5f});
    platform.isKinematic = true;
    auto& walkerObject = make("walker", {-2, 0.1f, -1});
    make("ceiling", {0, 2.5f, 0}).add<BoxCollider>().size = {10, 0.2f, 10};
    auto& capsule = walkerObject.add<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.6f;
    capsule.center = {0, 0.8f, 0};  // feet at the object's origin, like the character's
    auto& walker = walkerObject.add<RigidBody>();
    walker.freezeRotation(true, true, true);
    walker.neverSleep = true;
    auto& driver = make("driver", {0, 0, 0}).add<Driver>();
    driver.ball = &ball;
    driver.walker = &walker;
    driver.platform = &platform.object();

    steps(600);  // every list at its full size, every pair seen
    const int enters = counter.enters;
    const long before = g_allocations;
    steps(600);
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_GT(counter.enters, enters + 5);  // the ball kept entering and leaving
    EXPECT_GT(driver.hits, 2000);  // the ground ray and the ceiling probe hit in every step
}

}  // namespace
