/*
 * Checks the joystick's arithmetic with tables of cases, then the path from pointer events to its
 * values in a running scene. vectorFor turns a pixel offset from the centre into a vector of
 * length at most 1, and snapRule turns one component of such a vector into -1, 0 or 1 by the
 * vector's direction. The scene test joins the two in a drag and also follows the handle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/joystick.h"
#include "tests/ui/ui_fixture.h"

using engine::Joystick;

namespace {

// Angles run clockwise from straight up, so sine gives x and cosine gives y: 30 degrees is about
// (0.5, 0.866), and negative angles lean left.
glm::vec2 fromUpDegrees(float deg, float len = 1.0f) {
    const float r = glm::radians(deg);
    return {len * std::sin(r), len * std::cos(r)};
}

TEST(JoystickVector, Rules) {
    struct Case {
        const char* what;
        glm::vec2 offset;
        int axis;
        float deadZone;
        glm::vec2 expected;
    };
    const float radius = 100.0f;
    // The order of the rules shows in the last two cases. {5, 90} restricted to horizontal is
    // 0.05, inside the 0.1 dead zone, while its full length of about 0.9 would have passed. {-250,
    // 90} becomes -2.5 and clamps to -1; clamping first would leave about -0.94. Past the dead
    // zone nothing is rescaled: 0.3 stays 0.3.
    const Case cases[] = {
        {"inside", {30, -40}, Joystick::Both, 0.0f, {0.3f, -0.4f}},
        {"centre", {0, 0}, Joystick::Both, 0.0f, {0, 0}},
        {"clamped to length 1", {300, 400}, Joystick::Both, 0.0f, {0.6f, 0.8f}},
        {"within dead zone", {10, 10}, Joystick::Both, 0.2f, {0, 0}},
        {"exactly on dead zone", {20, 0}, Joystick::Both, 0.2f, {0, 0}},
        {"past dead zone", {30, 0}, Joystick::Both, 0.2f, {0.3f, 0}},
        {"horizontal only", {30, 90}, Joystick::HorizontalOnly, 0.0f, {0.3f, 0}},
        {"vertical only", {30, 90}, Joystick::VerticalOnly, 0.0f, {0, 0.9f}},
        {"restriction before dead zone", {5, 90}, Joystick::HorizontalOnly, 0.1f, {0, 0}},
        {"restriction before clamp", {-250, 90}, Joystick::HorizontalOnly, 0.0f, {-1, 0}},
    };
    for (const Case& c : cases) {
        glm::vec2 v = Joystick::vectorFor(c.offset, radius, c.axis, c.deadZone);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.what;
    }
}

TEST(JoystickSnap, Rule) {
    struct Case {
        const char* what;
        glm::vec2 raw;
        int axis;
        float horizontal, vertical;
    };
    // With both axes free, a component drops to 0 when the vector lies close to the other axis: 10
    // or 20 degrees from vertical clears horizontal, 30 does not. Length plays no part, so 0.1 at
    // 45 degrees still gives 1 and 1.
    const Case cases[] = {
        {"straight right", {1, 0}, Joystick::Both, 1, 0},
        {"30 off up", fromUpDegrees(30), Joystick::Both, 1, 1},
        {"10 off up", fromUpDegrees(10), Joystick::Both, 0, 1},
        {"10 off up, left", fromUpDegrees(-10), Joystick::Both, 0, 1},
        {"straight down", {0, -1}, Joystick::Both, 0, -1},
        {"160 off up", fromUpDegrees(160), Joystick::Both, 0, -1},
        {"120 off up, left", fromUpDegrees(-120), Joystick::Both, -1, -1},
        {"100 off up", fromUpDegrees(100), Joystick::Both, 1, 0},
        {"short vector, 45 off up", fromUpDegrees(45, 0.1f), Joystick::Both, 1, 1},
        {"zero", {0, 0}, Joystick::Both, 0, 0},
        {"horizontal only gives the sign", {-0.2f, 0}, Joystick::HorizontalOnly, -1, 0},
        {"vertical only gives the sign", {0, 0.05f}, Joystick::VerticalOnly, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Joystick::snapRule(c.raw.x, Joystick::SnapHorizontal, c.raw, c.axis), c.horizontal) << c.what;
        EXPECT_EQ(Joystick::snapRule(c.raw.y, Joystick::SnapVertical, c.raw, c.axis), c.vertical) << c.what;
    }
    // Any other axis leaves the value as it is.
    EXPECT_FLOAT_EQ(Joystick::snapRule(0.3f, 0, {0.3f, 0.4f}, Joystick::Both), 0.3f);
}

struct JoystickScene : uitest::UiFixture, ::testing::Test {
    Joystick* stick = nullptr;
    engine::UiRect* handle = nullptr;
    JoystickScene() {
        auto& bg = element("stick", {100, 100}, {200, 200});  // centre (200, 200), radius 100
        stick = &bg.add<Joystick>();
        auto& h = scene->createObject("handle", &bg);
        handle = &h.add<engine::UiRect>();
        handle->scale = 1.0f;
        handle->size = {80, 80};
        stick->handle.reset(&h);
        stick->handleRange = 0.5f;
        frame();
    }
};

TEST_F(JoystickScene, DragThroughTheFrameMovesVectorHandleAndValues) {
    stick->snapX = true;
    down(0, {210, 290});  // the handle sits on top but has no receiver: the press reaches the joystick
    // The press is 10 right of the centre and 90 above it, which over radius 100 gives (0.1, 0.9).
    // rawInput() stays unsnapped, and snapX leaves vertical() alone.
    EXPECT_NEAR(stick->rawInput().x, 0.1f, 1e-5f);
    EXPECT_NEAR(stick->rawInput().y, 0.9f, 1e-5f);
    EXPECT_EQ(stick->horizontal(), 0.0f);  // about 6 degrees off up: snapped to 0
    EXPECT_NEAR(stick->vertical(), 0.9f, 1e-5f);
    move(0, {800, 200});  // far right: clamped
    EXPECT_NEAR(stick->rawInput().x, 1.0f, 1e-5f);
    EXPECT_EQ(stick->horizontal(), 1.0f);
    EXPECT_NEAR(handle->position.x, 50.0f, 1e-3f);  // radius 100 x range 0.5
    up(0, {800, 200});
    EXPECT_EQ(stick->rawInput(), glm::vec2(0.0f));
    EXPECT_EQ(handle->position, glm::vec2(0.0f));
    EXPECT_FALSE(stick->held());
}

}  // namespace
