// The same scene stepped with the same inputs ends in the same state, bit for bit: twice in
// one process, and in a second process (this test binary run again).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/scratch_dir.h"

using namespace engine;

namespace {

// Folds trigger events into one running number that depends on their order as well as their count:
// from 7, enter then leave gives 218 and then 6760, while leave then enter ends at 6790. Both
// handlers write through `events` with no null check, so it must be set before the first step.
struct Counter : Component {
    std::uint64_t* events = nullptr;
    void onEnter(Collider&) override { *events = *events * 31 + 1; }
    void onLeave(Collider&) override { *events = *events * 31 + 2; }
};

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so 0.0f and -0.0f count as different. Pass only types
    // without padding, whose bytes would be indeterminate.
    template <class T>
    void add(const T& v) { add(&v, sizeof v); }
};

/// A pile of mixed shapes dropped onto a floor with a pad, a kinematic sweeper and a held item.
std::uint64_t runPile(int steps) {
    // Declared before the runtime so that the directory is removed only after the runtime is gone.
    testsupport::ScratchDir scratch{"determinism"};
    Runtime rt(scratch.str());
    rt.addModule(makePhysicsModule());
    Scene& scene = rt.newScene("pile");
    auto& floor = scene.createObject("floor");
    floor.setWorldPosition({0, -0.5f, 0});
    floor.add<BoxCollider>().size = {20, 1, 20};
    auto& pad = scene.createObject("pad");
    auto& padBox = pad.add<BoxCollider>();
    padBox.size = {3, 1, 3};
    padBox.isTrigger = true;
    std::uint64_t events = 7;
    pad.add<Counter>().events = &events;
    auto& sweeper = scene.createObject("sweeper");
    sweeper.add<BoxCollider>().size = {0.3f, 1, 6};
    sweeper.add<RigidBody>().isKinematic = true;
    for (int i = 0; i < 24; ++i) {
        auto& o = scene.createObject("s" + std::to_string(i));
        // Five columns in x, three rows in z, and a new layer after every five objects: i = 7
        // lands at (0, 1.8, 0).
        o.setWorldPosition({static_cast<float>(i % 5) * 0.7f - 1.4f, 1.0f + 0.8f * static_cast<float>(i / 5),
                            static_cast<float>(i % 3) * 0.5f - 0.5f});
        o.setWorldRotation(glm::angleAxis(0.3f * static_cast<float>(i), glm::normalize(glm::vec3(1, 2, 3))));
        switch (i % 4) {
            case 0: o.add<BoxCollider>().size = glm::vec3(0.5f); break;
            case 1: o.add<SphereCollider>().radius = 0.3f; break;
            case 2: o.add<CapsuleCollider>().height = 1.0f; break;
            // Only i % 4 == 3 gets here, so i = 3, 11, 19 become stars and 7, 15, 23 become tori.
            default: o.add<MeshCollider>().primitive = i % 8 == 3 ? "star" : "torus"; break;
        }
        o.add<RigidBody>().drag = 0.1f;
    }
    for (int n = 0; n < steps; ++n) {
        // Computed from n rather than accumulated, so the sweeper's path carries no rounding error
        // from one frame to the next.
        sweeper.setWorldPosition({-4.0f + 0.03f * static_cast<float>(n), 0.5f, 0});
        rt.frame(0.02f);
    }
    Hash h;
    // The hash depends on the order of this list as well as on the values. The kinematic sweeper
    // has a RigidBody and is included; the floor and pad are not.
    for (auto& o : scene.objects()) {
        if (auto* rb = o->find<RigidBody>()) {
            h.add(o->worldPosition());
            h.add(o->worldRotation());
            h.add(rb->velocity());
            h.add(rb->angularVelocity());
        }
    }
    h.add(events);
    h.add(padBox.occupantCount());
    return h.h;
}

constexpr int kSteps = 400;
constexpr const char* kEnv = "SHAPES_PHYSICS_HASH_CHILD";

TEST(Determinism, SameSceneTwiceInOneProcessGivesTheSameState) {
    EXPECT_EQ(runPile(kSteps), runPile(kSteps));
    EXPECT_NE(runPile(kSteps), runPile(kSteps - 1));  // the hash does see the state
}

TEST(Determinism, SameSceneInAnotherProcessGivesTheSameState) {
    const std::uint64_t here = runPile(kSteps);
    // The child process stops here after printing its hash. Without this return it would start a
    // child of its own, and so on.
    if (std::getenv(kEnv)) {
        std::printf("physics-hash=%llu\n", static_cast<unsigned long long>(here));
        return;
    }
    char self[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The filter repeats this test's full name, so the two must be renamed together.
    const std::string command =
        std::string("'") + self + "' --gtest_filter=Determinism.SameSceneInAnotherProcessGivesTheSameState";
    // The child inherits the variable when popen starts it. It is cleared straight after, or a
    // repeat of this test in the same process would take the child's branch.
    setenv(kEnv, "1", 1);
    FILE* child = popen(command.c_str(), "r");
    unsetenv(kEnv);
    ASSERT_NE(child, nullptr);
    char line[256];
    unsigned long long there = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, child))
        if (std::sscanf(line, "physics-hash=%llu", &there) == 1) found = true;
    pclose(child);
    // Keeps a child that printed no hash from being compared through the initial 0.
    ASSERT_TRUE(found);
    EXPECT_EQ(here, there);
}

}  // namespace
