/*
 * Checks when components are activated, stepped, hidden and destroyed as their objects and scenes
 * change. Most tests build a few objects in the fixture's scene, advance the runtime with explicit
 * frames and then read the counters and the journal that Recorder components fill. Destruction and
 * scene changes can be deferred to a frame boundary, so the point at which a test calls frame() is
 * part of what it checks.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "tests/core/test_components.h"

using coretest::Recorder;

namespace {

// The scene reference is bound to the first scene of rt and must not be used once another scene
// has replaced it.
struct Lifecycle : ::testing::Test {
    engine::Runtime rt{"/tmp/shapes-core-test"};
    engine::Scene& scene = rt.newScene();
    std::vector<std::string> journal;

    // The journal is attached after the component has been added. The first activation is still
    // recorded, because it waits for the next frame.
    Recorder& add(engine::Object& o, const std::string& name) {
        auto& r = o.add<Recorder>();
        r.journal = &journal;
        r.name = name;
        return r;
    }
};

TEST_F(Lifecycle, ActivationRunsOnceBeforeTheFirstFrame) {
    auto& a = add(scene.createObject("a"), "a");
    rt.frame(0.02f);
    rt.frame(0.02f);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.front(), "a:activate");
    EXPECT_EQ(a.activations, 1);
    EXPECT_EQ(a.frames, 2);
}

TEST_F(Lifecycle, ObjectActivatedMidSceneIsActivatedBeforeItsFirstFrame) {
    auto& o = scene.createObject("late");
    o.setActive(false);
    auto& r = add(o, "late");
    rt.frame(0.02f);
    EXPECT_EQ(r.activations, 0);
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(r.steps, 0);

    o.setActive(true);
    // Cleared so that the first entry must come from the coming frame.
    journal.clear();
    rt.frame(0.02f);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "late:activate");
    EXPECT_EQ(r.frames, 1);

    // Deactivating stops the steps; activating again does not activate a second time.
    o.setActive(false);
    rt.frame(0.02f);
    EXPECT_EQ(r.frames, 1);
    o.setActive(true);
    rt.frame(0.02f);
    EXPECT_EQ(r.activations, 1);
    EXPECT_EQ(r.frames, 2);
}

TEST_F(Lifecycle, InactiveParentMakesChildrenInactive) {
    auto& parent = scene.createObject("p");
    auto& child = scene.createObject("c", &parent);
    auto& r = add(child, "c");
    parent.setActive(false);
    // activeSelf is the object's own flag and stays true; activeInHierarchy also depends on its
    // parents.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    rt.frame(0.02f);
    EXPECT_EQ(r.frames, 0);
    parent.setActive(true);
    rt.frame(0.02f);
    EXPECT_EQ(r.frames, 1);
}

TEST_F(Lifecycle, ComponentWithoutStepsIsNotCalledAndRefsGoStaleOnDestroy) {
    auto& o = scene.createObject("o");
    auto& inert = o.add<coretest::Inert>();
    EXPECT_EQ(inert.hooks(), 0u);
    auto& r = add(o, "r");
    // The mask must match exactly, so a hook reported without need would fail here too.
    EXPECT_EQ(r.hooks(), engine::HookActivate | engine::HookFrame | engine::HookPhysicsStep);

    engine::Ref<engine::Object> ref(&o);
    engine::Ref<Recorder> cref(&r);
    // The object lives until the end of the coming frame; after that o and r dangle, and only the
    // two Refs may be asked.
    scene.destroy(o);
    EXPECT_TRUE(ref);  // destroyed at the end of the frame
    rt.frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(scene.findPath("o"), nullptr);
}

TEST_F(Lifecycle, DestroyingTheSceneDestroysItsComponents) {
    auto& r = add(scene.createObject("x"), "x");
    engine::Ref<Recorder> ref(&r);
    // Called between frames, so the old scene goes at once, unlike a replacement made from inside
    // a component's step. From here on r dangles.
    rt.newScene("next");
    EXPECT_FALSE(ref);
}

// The lookup needs a Camera, the exact tag and an active object. Asking again after each change
// would expose a result that was kept from an earlier call.
TEST_F(Lifecycle, MainCameraIsLookedUpAnewEachCall) {
    EXPECT_EQ(scene.mainCamera(), nullptr);
    auto& camObj = scene.createObject("cam");
    auto& cam = camObj.add<engine::Camera>();
    EXPECT_EQ(scene.mainCamera(), nullptr);  // not tagged yet
    camObj.setTag("MainCamera");
    EXPECT_EQ(scene.mainCamera(), &cam);
    camObj.setActive(false);
    EXPECT_EQ(scene.mainCamera(), nullptr);
    camObj.setActive(true);
    EXPECT_EQ(scene.mainCamera(), &cam);
    camObj.setTag("maincamera");  // tags are case-sensitive
    EXPECT_EQ(scene.mainCamera(), nullptr);
}

TEST_F(Lifecycle, FindLooksOnTheSameObjectOnly) {
    auto& p = scene.createObject("p");
    auto& c = scene.createObject("c", &p);
    auto& r = add(c, "c");
    EXPECT_EQ(p.find<Recorder>(), nullptr);
    EXPECT_EQ(c.find<Recorder>(), &r);
    EXPECT_EQ(p.findInChildren<Recorder>(), &r);
    EXPECT_EQ(scene.findPath("p/c"), &c);
    EXPECT_EQ(c.path(), "p/c");
}

}  // namespace

namespace {

// Hiding a parent notifies its children's components at once; a handler that re-parents
// its object away must not make the walk skip or revisit the other children.
struct LeavesOnDisable : engine::Component {
    void onDisable() override { object().setParent(nullptr); }
};

TEST_F(Lifecycle, HandlerThatReparentsWhileTheParentIsHiddenLeavesNoChildActive) {
    auto& carrier = scene.createObject("carrier");
    auto& rider = scene.createObject("rider", &carrier);
    rider.add<LeavesOnDisable>();
    // Two more children follow the rider. If the walk went by index over the live list, the
    // rider's leaving would move sibling into slot 0 and the walk would go on at slot 1, missing
    // it.
    auto& sibling = scene.createObject("sibling", &carrier);
    auto& third = scene.createObject("third", &carrier);
    rt.frame(0.02f);
    carrier.setActive(false);
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_TRUE(rider.activeInHierarchy());  // at the top level now
    EXPECT_FALSE(sibling.activeInHierarchy());
    EXPECT_FALSE(third.activeInHierarchy());
}

// A component that replaces the scene from its own step keeps running in a live scene; the
// swap happens at the start of the next frame.
struct SceneSwitcher : engine::Component {
    // Limits the replacement to the first step, so a later step would not ask for yet another
    // scene.
    bool done = false;
    std::string seenAfter;
    void onFrame() override {
        if (done) return;
        done = true;
        runtime().newScene("next");
        seenAfter = object().scene().name();  // still this scene: nothing was freed
    }
};

TEST_F(Lifecycle, SceneReplacedDuringAFrameIsSwappedAtTheNext) {
    auto& sw = scene.createObject("switch").add<SceneSwitcher>();
    engine::Ref<SceneSwitcher> ref(&sw);
    rt.frame(0.02f);
    // The fixture gave its scene no name, so "scene" is the default one.
    EXPECT_EQ(sw.seenAfter, "scene");
    EXPECT_EQ(rt.scene()->name(), "scene");
    // This frame performs the swap and frees sw with the old scene, so only the Ref is read
    // afterwards.
    rt.frame(0.02f);
    EXPECT_EQ(rt.scene()->name(), "next");
    EXPECT_FALSE(ref);
}

}  // namespace
