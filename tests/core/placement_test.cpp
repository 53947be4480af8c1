#include <gtest/gtest.h>

#include <functional>

#include "engine/core/runtime.h"
#include "tests/support/scratch_dir.h"

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
}

struct Placement : ::testing::Test {
    testsupport::ScratchDir scratch{"core"};
    engine::Runtime rt{scratch.str()};
    engine::Scene& scene = rt.newScene();
};

TEST_F(Placement, ReparentingKeepsWorldPlacementUnderRotatedAndScaledParents) {
    struct Case {
        glm::vec3 pos, rotDeg, scale;
    };
    const Case parents[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{3, -2, 5}, {0, 90, 0}, {1, 1, 1}},
        {{1, 2, 3}, {30, 45, 10}, {2, 2, 2}},
        {{-4, 1, 0}, {0, -120, 0}, {0.5f, 3, 1}},
    };
    for (const Case& pc : parents) {
        auto& parent = scene.createObject("parent");
        parent.setLocalPosition(pc.pos);
        parent.setLocalRotation(engine::eulerDegrees(pc.rotDeg));
        parent.setLocalScale(pc.scale);
        auto& child = scene.createObject("child");
        child.setLocalPosition({1, 2, 3});
        child.setLocalRotation(engine::eulerDegrees({0, 30, 0}));
        glm::vec3 wp = child.worldPosition();
        glm::quat wr = child.worldRotation();

        child.setParent(&parent);
        expectNear(child.worldPosition(), wp);
        expectSameRotation(child.worldRotation(), wr);
        EXPECT_EQ(child.parent(), &parent);

        // Moving the parent carries the child along.
        parent.setWorldPosition(pc.pos + glm::vec3(1, 0, 0));
        expectNear(child.worldPosition(), wp + glm::vec3(1, 0, 0));

        // Back to the top level keeps the world placement too.
        glm::vec3 wp2 = child.worldPosition();
        child.setParent(nullptr);
        EXPECT_EQ(child.parent(), nullptr);
        expectNear(child.worldPosition(), wp2);
        expectSameRotation(child.worldRotation(), wr);
        expectNear(child.lossyScale(), {1, 1, 1});
    }
}

TEST_F(Placement, DirectionsFollowTheWorldRotation) {
    auto& o = scene.createObject("o");
    o.setWorldRotation(engine::eulerDegrees({0, 90, 0}));
    // A positive turn about world up turns +z toward +x.
    expectNear(o.forward(), {1, 0, 0});
    expectNear(o.right(), {0, 0, -1});
    expectNear(o.up(), {0, 1, 0});
}

TEST_F(Placement, SetWorldPositionUnderAParent) {
    auto& parent = scene.createObject("p");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(engine::eulerDegrees({0, 180, 0}));
    parent.setLocalScale({2, 2, 2});
    auto& child = scene.createObject("c", &parent);
    child.setWorldPosition({0, 1, 0});
    expectNear(child.worldPosition(), {0, 1, 0});
    expectNear(child.localPosition(), {5, 0.5f, 0});
}

TEST_F(Placement, ParentingIntoOwnSubtreeIsRefused) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b", &a);
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(Placement, LookRotationAndSafeNormalize) {
    glm::quat q = engine::lookRotation({0, 0, -1});
    expectNear(q * glm::vec3(0, 0, 1), {0, 0, -1});
    expectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
    expectNear(engine::safeNormalize(glm::vec3(0.0f)), glm::vec3(0.0f));
    glm::quat down = engine::lookRotation({0, -1, 0});
    expectNear(down * glm::vec3(0, 0, 1), {0, -1, 0});
    EXPECT_FALSE(std::isnan(down.w));
    glm::vec3 e = engine::toEulerDegrees(engine::eulerDegrees({20, 70, -15}));
    expectNear(e, {20, 70, -15}, 1e-2f);
}

// The world placement is kept between changes; every change above an object must reach it.
// Each case changes one link of a three-level chain after the chain's placement was read, and
// the grandchild's world placement is compared with the product of the local placements.
TEST_F(Placement, CachedWorldPlacementFollowsEveryChangeAbove) {
    auto local = [](const engine::Object& o) {
        return glm::translate(glm::mat4(1.0f), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
               glm::scale(glm::mat4(1.0f), o.localScale());
    };
    struct Case {
        const char* what;
        std::function<void(engine::Object& top, engine::Object& mid, engine::Object& leaf)> change;
    };
    const Case cases[] = {
        {"top moved", [](auto& t, auto&, auto&) { t.setLocalPosition({4, 0, -1}); }},
        {"top turned", [](auto& t, auto&, auto&) { t.setLocalRotation(engine::eulerDegrees({0, 70, 0})); }},
        {"top scaled", [](auto& t, auto&, auto&) { t.setLocalScale({2, 1, 3}); }},
        {"middle moved in world space", [](auto&, auto& m, auto&) { m.setWorldPosition({1, 1, 1}); }},
        {"middle re-parented to the top level", [](auto&, auto& m, auto&) { m.setParent(nullptr); }},
        {"leaf re-parented to the top", [](auto& t, auto&, auto& l) { l.setParent(&t); }},
        {"leaf turned in world space", [](auto&, auto&, auto& l) { l.setWorldRotation(engine::eulerDegrees({10, 0, 0})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& top = scene.createObject("top");
        top.setLocalPosition({1, 2, 3});
        top.setLocalRotation(engine::eulerDegrees({0, 30, 0}));
        auto& mid = scene.createObject("mid", &top);
        mid.setLocalPosition({0, 1, 0});
        mid.setLocalScale({0.5f, 0.5f, 0.5f});
        auto& leaf = scene.createObject("leaf", &mid);
        leaf.setLocalPosition({2, 0, 0});
        (void)leaf.worldMatrix();  // every cache filled
        (void)leaf.worldRotation();
        c.change(top, mid, leaf);
        glm::mat4 expected = local(leaf);
        for (const engine::Object* p = leaf.parent(); p; p = p->parent()) expected = local(*p) * expected;
        expectNear(leaf.worldPosition(), glm::vec3(expected[3]));
        const glm::mat4 m = leaf.worldMatrix();
        for (int col = 0; col < 3; ++col) expectNear(glm::vec3(m[col]), glm::vec3(expected[col]));
    }
}

// Objects with a follower go on the moved list when they or an ancestor change, or their
// layer does; each at most once per take, and the others never.
TEST_F(Placement, MovedListHoldsFollowedObjectsOnce) {
    int data = 0;
    auto& top = scene.createObject("top");
    auto& followed = scene.createObject("followed", &top);
    auto& plain = scene.createObject("plain", &top);
    followed.setFollower(&data);
    scene.takeMoved();

    const auto changes = scene.followedChanges();
    top.setLocalPosition({1, 0, 0});
    top.setLocalRotation(engine::eulerDegrees({0, 90, 0}));
    plain.setLocalPosition({0, 5, 0});
    const auto& moved = scene.takeMoved();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], &followed);
    EXPECT_EQ(scene.followedChanges(), changes + 2);  // every change counts, the list holds it once
    EXPECT_TRUE(scene.takeMoved().empty());

    followed.setLayer(5);
    followed.setLayer(5);  // the same layer again is no change
    EXPECT_EQ(scene.takeMoved().size(), 1u);
    EXPECT_EQ(scene.followedChanges(), changes + 3);

    // Deep below objects whose caches are stale (nothing read them), and after moving to
    // another parent: a change above still reaches the followed object, and only from above it.
    auto& outer = scene.createObject("outer");
    auto& other = scene.createObject("other", &outer);
    auto& mid = scene.createObject("mid", &top);
    auto& deep = scene.createObject("deep", &mid);
    deep.setFollower(&data);
    scene.takeMoved();
    top.setLocalPosition({2, 0, 0});  // mid and deep stale now, nobody reads them
    top.setLocalPosition({3, 0, 0});
    const auto& again = scene.takeMoved();
    EXPECT_EQ(again.size(), 2u);  // followed and deep
    mid.setParent(&other);  // reads other's placement: its caches are fresh
    outer.setLocalPosition({0, 0.5f, 0});  // and stale again
    scene.takeMoved();
    top.setLocalPosition({4, 0, 0});
    ASSERT_EQ(scene.takeMoved().size(), 1u);  // only followed is still below top
    outer.setLocalPosition({0, 1, 0});
    const auto& moved2 = scene.takeMoved();
    ASSERT_EQ(moved2.size(), 1u);
    EXPECT_EQ(moved2[0], &deep);
    deep.setFollower(nullptr);
    outer.setLocalPosition({0, 2, 0});
    EXPECT_TRUE(scene.takeMoved().empty());

    // A destroyed object leaves the list.
    followed.setLocalPosition({0, 0, 1});
    scene.destroy(followed);
    scene.flushDestroyed();
    EXPECT_TRUE(scene.takeMoved().empty());
}

}  // namespace
