// The hold button and the camera drag field, driven through the platform events and the
// interface's pointer routing, as a finger would.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "player/fixed_button.h"
#include "player/fixed_touch_field.h"
#include "tests/player/player_fixture.h"

using engine::InputEvent;
using playertest::kFrame;

namespace {

struct TouchControls : playertest::PlayerScene {
    /// An element covering the rectangle [min, max] of the 1280x720 screen, at scale 1.
    template <class C>
    C& element(const char* name, glm::vec2 min, glm::vec2 max) {
        auto& o = scene->createObject(name);
        auto& r = o.add<engine::UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.position = min;
        r.size = max - min;
        r.scale = 1.0f;
        C& c = o.add<C>();
        rt.frame(kFrame);  // activated before it takes presses
        return c;
    }
    void frame(std::vector<InputEvent> events = {}) { rt.frame(kFrame, events); }
};

TEST_F(TouchControls, TouchFieldGivesPerFrameDragAndNothingOnceReleased) {
    PLAYER_REQUIRE_UI();
    auto& field = element<game::FixedTouchField>("TouchField", {400, 0}, {1280, 720});

    frame({InputEvent::down(0, {600, 300})});
    EXPECT_TRUE(field.Pressed);
    EXPECT_EQ(field.PointerId, 0);
    EXPECT_EQ(field.TouchDist, glm::vec2(0, 0)) << "the first frame measures from the press position";

    frame({InputEvent::move(0, {650, 310})});
    EXPECT_EQ(field.TouchDist, glm::vec2(50, 10));
    frame();
    EXPECT_EQ(field.TouchDist, glm::vec2(0, 0)) << "a displacement, not a velocity";

    frame({InputEvent::move(0, {950, 310})});
    EXPECT_EQ(field.TouchDist, glm::vec2(300, 0));
    frame({InputEvent::up(0, {950, 310})});
    EXPECT_FALSE(field.Pressed);
    EXPECT_EQ(field.TouchDist, glm::vec2(0, 0));
    EXPECT_EQ(field.PointerOld, glm::vec2(950, 310)) << "the release leaves the last sample";
}

TEST_F(TouchControls, TouchFieldUsesThePointerIdentifierAsAnIndexIntoTheTouchList) {
    PLAYER_REQUIRE_UI();
    auto& field = element<game::FixedTouchField>("TouchField", {400, 0}, {1280, 720});

    // Finger 0 holds something else (off the field), finger 1 presses the field.
    frame({InputEvent::down(0, {100, 100}), InputEvent::down(1, {800, 400})});
    ASSERT_EQ(field.PointerId, 1);
    frame({InputEvent::move(1, {820, 400})});
    EXPECT_EQ(field.TouchDist, glm::vec2(20, 0));

    // Finger 0 lifts: one touch is left, so identifier 1 is not below the count and the
    // field samples the mouse position, wherever the finger is.
    frame({InputEvent::up(0, {100, 100}), InputEvent::move(-1, {830, 410})});
    EXPECT_EQ(field.TouchDist, glm::vec2(10, 10));
    frame({InputEvent::move(1, {900, 400}), InputEvent::move(-1, {835, 410})});
    EXPECT_EQ(field.TouchDist, glm::vec2(5, 0));

    // A mouse press (negative identifier) samples the mouse too.
    frame({InputEvent::up(1, {900, 400})});
    frame({InputEvent::down(-1, {700, 200})});
    EXPECT_EQ(field.PointerId, -1);
    frame({InputEvent::move(-1, {690, 260})});
    EXPECT_EQ(field.TouchDist, glm::vec2(-10, 60));
}

TEST_F(TouchControls, HoldButtonFlagsFollowPressAndTheFirstRelease) {
    PLAYER_REQUIRE_UI();
    auto& button = element<game::FixedButton>("Take", {1000, 50}, {1200, 160});
    auto flags = [&] {
        return std::vector<bool>{button.Pressed, button.Paressed, button.up, button.down};
    };
    const std::vector<bool> allOn(4, true), allOff(4, false);

    frame({InputEvent::down(0, {1100, 100})});
    EXPECT_EQ(flags(), allOn);
    frame({InputEvent::up(0, {1100, 100})});
    EXPECT_EQ(flags(), allOff);

    // A press and its release before the next frame: no reader ever sees it.
    frame({InputEvent::down(0, {1100, 100}), InputEvent::up(0, {1100, 100})});
    EXPECT_EQ(flags(), allOff);

    // Two fingers: the first release clears the flags though the other finger still holds.
    frame({InputEvent::down(0, {1050, 100}), InputEvent::down(1, {1150, 100})});
    EXPECT_EQ(flags(), allOn);
    frame({InputEvent::up(0, {1050, 100})});
    EXPECT_EQ(flags(), allOff);
}

TEST_F(TouchControls, HoldButtonHiddenUnderTheFingerLetsGoWhenTheFingerLifts) {
    PLAYER_REQUIRE_UI();
    // A platform control hides its UP button when the character steps off with a finger on it.
    auto& button = element<game::FixedButton>("Up", {1000, 50}, {1200, 160});
    frame({InputEvent::down(0, {1100, 100})});
    button.object().setActive(false);
    frame();
    EXPECT_TRUE(button.Pressed) << "hiding alone does not release";
    frame({InputEvent::up(0, {1100, 100})});
    EXPECT_EQ((std::vector<bool>{button.Pressed, button.Paressed, button.up, button.down}),
              std::vector<bool>(4, false));
    button.object().setActive(true);
    frame();
    EXPECT_FALSE(button.Pressed);
}

}  // namespace
