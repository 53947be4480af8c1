#include <gtest/gtest.h>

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

}  // namespace
