/*
 * Checks how a scene becomes a draw list and how a camera becomes view and projection matrices,
 * reading the results without drawing anything. A draw list test fills a fresh scene, calls
 * gather() and looks at the opaque instances, grouped by mesh index, the transparent ones in a
 * single sorted list, and the lines, the light and the unknown mesh names. The View tests send
 * points through the matrices and compare where they land after the perspective divide.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"

namespace {

class DrawListTest : public ::testing::Test {
protected:
    engine::Runtime rt{::testing::TempDir() + "/draw-list"};
    // Initialised from rt, so it has to stay declared after it: members are built in declaration
    // order.
    engine::Scene& scene = rt.newScene("draw list");
    engine::View view;  // at the origin looking along +z

    // Alpha decides the list a mesh goes to: the default 255 makes it opaque, while the tests pass
    // 100 for transparent. The returned component is the one in the scene, so changes made to it
    // before gather() take effect.
    engine::MeshRenderer& mesh(const std::string& name, glm::vec3 pos, engine::Color32 color = {200, 200, 200, 255},
                               const std::string& kind = "box") {
        auto& o = scene.createObject(name);
        o.setLocalPosition(pos);
        auto& m = o.add<engine::MeshRenderer>();
        m.mesh = kind;
        m.color = color;
        return m;
    }
    engine::DrawList gather() {
        engine::DrawList list;
        engine::gatherDrawList(scene, view, list);
        return list;
    }
    // The opaque instances lie in one group per mesh kind, so the total is the sum over the
    // groups.
    std::size_t opaqueCount(const engine::DrawList& l) {
        std::size_t n = 0;
        for (auto& g : l.opaque) n += g.size();
        return n;
    }
};

// Three ways to be left out: the object itself is inactive, its renderer is disabled, or a parent
// is inactive while the child's own switch is still on. Of four meshes one remains.
TEST_F(DrawListTest, HiddenObjectsAndDisabledRenderersAreLeftOut) {
    mesh("Shown", {0, 0, 5});
    mesh("Hidden", {0, 0, 5}).object().setActive(false);
    mesh("Disabled", {0, 0, 5}).setEnabled(false);
    auto& parent = scene.createObject("Parent");
    auto& child = mesh("Child", {0, 0, 5});
    child.object().setParent(&parent);
    parent.setActive(false);
    auto list = gather();
    EXPECT_EQ(opaqueCount(list), 1u);
}

// Created in the order near, far, middle, so creation order cannot pass for the sorted one. Each
// mesh has one pure colour channel, which identifies it in the result: green at z 20, then blue at
// 8, then red at 2. A channel of 255 arrives as 1.0.
TEST_F(DrawListTest, TransparentMeshesAreSortedBackToFront) {
    mesh("Near", {0, 0, 2}, {255, 0, 0, 100});
    mesh("Far", {0, 0, 20}, {0, 255, 0, 100}, "sphere");
    mesh("Middle", {3, 0, 8}, {0, 0, 255, 100});
    mesh("Opaque", {0, 0, 4});
    auto list = gather();
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_EQ(list.transparent[0].instance.color.g, 1.0f);
    EXPECT_EQ(list.transparent[1].instance.color.b, 1.0f);
    EXPECT_EQ(list.transparent[2].instance.color.r, 1.0f);
    // Transparent entries are not grouped by mesh, as the sorting would be lost, so each one
    // carries its mesh index.
    EXPECT_EQ(list.transparent[0].mesh, engine::builtinMeshIndex("sphere"));
    EXPECT_EQ(opaqueCount(list), 1u);
}

TEST_F(DrawListTest, ModelMatrixAppliesOffsetAndMeshScaleInsideTheObjectPlacement) {
    auto& m = mesh("Shape", {1, 2, 3});
    m.object().setLocalScale({2, 2, 2});
    m.offset = {0, 0.5f, 0};
    m.meshScale = {1, 3, 1};
    auto list = gather();
    // at() throws if the group is empty, so a missing instance fails the test instead of reading
    // past the end.
    const auto& inst = list.opaque[static_cast<std::size_t>(engine::builtinMeshIndex("box"))].at(0);
    // The mesh's top (local y 0.5) ends at object y 0.5 + 0.5 * 3 = 2, world 2 + 2 * 2 = 6.
    glm::vec4 top = inst.model * glm::vec4(0, 0.5f, 0, 1);
    // The offset is added after meshScale and before the object's scale. Were it stretched by
    // meshScale too, the top would be at (0.5 + 0.5) * 3 = 3 in the object and at 2 + 2 * 3 = 8 in
    // the world.
    EXPECT_NEAR(top.y, 6.0f, 1e-5f);
    EXPECT_NEAR(top.x, 1.0f, 1e-5f);
}

// A misspelt mesh name stays visible: the object is drawn with the box mesh and the name is handed
// back for reporting.
TEST_F(DrawListTest, UnknownMeshIsReportedAndDrawnAsABox) {
    mesh("Odd", {0, 0, 5}, {200, 200, 200, 255}, "teapot");
    auto list = gather();
    ASSERT_EQ(list.unknownMeshes.size(), 1u);
    EXPECT_EQ(list.unknownMeshes[0], "teapot");
    EXPECT_EQ(list.opaque[static_cast<std::size_t>(engine::builtinMeshIndex("box"))].size(), 1u);
}

TEST_F(DrawListTest, LinesNeedTwoPointsAndTheFirstActiveLightIsUsed) {
    auto& off = scene.createObject("OffLight");
    off.add<engine::Light>();
    // Created before the sun, so it would be picked if inactive lights counted.
    off.setActive(false);
    auto& on = scene.createObject("Sun");
    auto& sun = on.add<engine::Light>();
    auto& beam = scene.createObject("Beam").add<engine::LineRenderer>();
    beam.positions = {{0, 0, 0}, {0, 0, 10}};
    scene.createObject("Stub").add<engine::LineRenderer>().positions = {{0, 0, 0}};
    auto list = gather();
    // The list points at the light component in the scene and holds no copy, so it must not be
    // used after the scene is gone.
    EXPECT_EQ(list.light, &sun);
    // The beam alone is listed; the stub's single point makes no segment.
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0].points.size(), 2u);
}

TEST(View, CameraLooksAlongItsForwardWithRightOnScreenRight) {
    engine::Runtime rt{::testing::TempDir() + "/view"};
    auto& o = rt.newScene("view").createObject("Camera");
    o.setLocalPosition({0, 0, -10});
    auto& cam = o.add<engine::Camera>();
    engine::View v = engine::makeView(cam, 1.0f);
    // Dividing by w turns clip coordinates into normalised ones, where the middle of the view is 0
    // and its edges are at -1 and 1.
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 c = v.projection * v.view * glm::vec4(p, 1);
        return glm::vec3(c) / c.w;
    };
    EXPECT_NEAR(ndc({0, 0, 0}).x, 0.0f, 1e-5f);
    // Looking along +z with y up and +x on the right is a left-handed view; a right-handed look-at
    // would mirror x and turn this sign around.
    EXPECT_GT(ndc({1, 0, 0}).x, 0.0f);  // +x is right on screen
    EXPECT_GT(ndc({0, 1, 0}).y, 0.0f);
    EXPECT_LT(ndc({0, 0, 0}).z, ndc({0, 0, 50}).z);  // farther is deeper
}

// The camera's angle spans the shorter side: a point at the edge of a landscape view's
// height is at the edge of a portrait view's width, and landscape keeps its vertical angle.
TEST(View, AngleSpansTheShorterSideInLandscapeAndPortrait) {
    engine::Runtime rt{::testing::TempDir() + "/view-fit"};
    auto& o = rt.newScene("view").createObject("Camera");
    auto& cam = o.add<engine::Camera>();
    cam.fieldOfView = 60.0f;
    // fieldOfView is the full angle, so half of 60 degrees reaches 10 * tan(30°), about 5.77 units
    // to the side at a distance of 10.
    const float edge = 10.0f * std::tan(glm::radians(30.0f));  // half the shorter side at 10 ahead
    struct Case {
        const char* name;
        float aspect;
        glm::vec3 point;  // on the edge of the shorter side
        int axis;         // 0: x (portrait's width), 1: y (landscape's height)
    };
    // If the 60 degrees stayed vertical in portrait, the 9:16 point would land at x = 16/9, about
    // 1.78, outside the view. Fitted to the width it lands at 1, and the vertical angle grows
    // instead, to 120 degrees at 1:3.
    const Case cases[] = {
        {"landscape 16:9", 16.0f / 9.0f, {0, edge, 10}, 1},
        {"square", 1.0f, {edge, 0, 10}, 0},
        {"portrait 9:16", 9.0f / 16.0f, {edge, 0, 10}, 0},
        {"tall portrait 1:3", 1.0f / 3.0f, {edge, 0, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::View v = engine::makeView(cam, c.aspect);
        glm::vec4 clip = v.projection * v.view * glm::vec4(c.point, 1);
        // The axis picks x or y of the clip vector; 1 after the divide is exactly the edge of the
        // view.
        EXPECT_NEAR(clip[c.axis] / clip.w, 1.0f, 1e-4f);
    }
}

}  // namespace
