#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

using engine::InputEvent;
using uitest::PointerLog;

namespace {

struct Routing : uitest::UiFixture, ::testing::Test {
    Routing() { frame(); }  // activate what the tests add before their first event
};

TEST_F(Routing, PressGoesToTopmostElementAndReleaseFollowsThePress) {
    auto& back = element("back", {0, 0}, {400, 400});
    auto& front = element("front", {100, 100}, {100, 100});
    auto& child = element("child", {0, 0}, {50, 50}, &back);  // child of back, so over back
    auto& b = back.add<PointerLog>();
    auto& f = front.add<PointerLog>();
    auto& c = child.add<PointerLog>();
    frame();

    down(0, {120, 120});        // front (later sibling) over back
    move(0, {300, 300});        // drags follow the press
    up(0, {390, 390});          // released over back: still goes to front
    EXPECT_EQ(f.events, (std::vector<std::string>{"down0", "drag0", "up0"}));
    EXPECT_TRUE(b.events.empty());

    down(-1, {10, 10});         // the child draws over its parent
    up(-1, {10, 10});
    EXPECT_EQ(c.events, (std::vector<std::string>{"down-1", "up-1"}));
    down(-1, {300, 30});
    up(-1, {300, 30});
    EXPECT_EQ(b.events, (std::vector<std::string>{"down-1", "up-1"}));
}

TEST_F(Routing, HiddenAndNonTargetElementsAreSkippedButBlockingPanelsSwallow) {
    auto& game = element("game", {0, 0}, {1280, 720});
    auto& g = game.add<PointerLog>();
    auto& hidden = element("hidden", {0, 0}, {100, 100});
    hidden.add<PointerLog>();
    hidden.setActive(false);
    auto& see = element("seethrough", {0, 0}, {100, 100});
    see.find<engine::UiRect>()->raycastTarget = false;
    auto& panel = element("panel", {500, 0}, {100, 100});  // no receiver, blocks
    frame();

    down(0, {50, 50});
    up(0, {50, 50});
    EXPECT_EQ(g.events, (std::vector<std::string>{"down0", "up0"}));
    down(0, {550, 50});
    up(0, {550, 50});
    EXPECT_EQ(g.events.size(), 2u);  // the panel took the press
    panel.setActive(false);
    down(0, {550, 50});
    EXPECT_EQ(g.events.back(), "down0");
    (void)see;
}

// A background element (the full-screen drag field) is under every other target, also
// one drawn before it, and takes presses only where nothing else is.
TEST_F(Routing, BackgroundElementTakesOnlyPressesNothingElseTakes) {
    auto& early = element("early button", {0, 0}, {100, 100}).add<PointerLog>();
    auto& fieldObject = element("field", {0, 0}, {1280, 720});
    fieldObject.find<engine::UiRect>()->background = true;
    auto& field = fieldObject.add<PointerLog>();
    auto& late = element("late button", {200, 0}, {100, 100}).add<PointerLog>();
    frame();
    for (glm::vec2 p : {glm::vec2(50, 50), glm::vec2(250, 50), glm::vec2(600, 400)}) {
        down(0, p);
        up(0, p);
    }
    EXPECT_EQ(early.events, (std::vector<std::string>{"down0", "up0"}));
    EXPECT_EQ(late.events, (std::vector<std::string>{"down0", "up0"}));
    EXPECT_EQ(field.events, (std::vector<std::string>{"down0", "up0"})) << "only the open screen";
}

TEST_F(Routing, ElementWithoutReceiverPassesThePressToItsAncestor) {
    auto& button = element("button", {0, 0}, {200, 100});
    auto& log = button.add<PointerLog>();
    element("label", {10, 10}, {50, 50}, &button);
    frame();
    down(0, {20, 20});
    up(0, {20, 20});
    EXPECT_EQ(log.events, (std::vector<std::string>{"down0", "up0"}));
}

TEST_F(Routing, TwoFingersAreRoutedIndependently) {
    auto& a = element("a", {0, 0}, {100, 100}).add<PointerLog>();
    auto& b = element("b", {200, 0}, {100, 100}).add<PointerLog>();
    frame();
    frame({InputEvent::down(5, {50, 50}), InputEvent::down(9, {250, 50})});  // slots 5, 9 -> ids 0, 1
    frame({InputEvent::up(5, {250, 50})});
    frame({InputEvent::move(9, {50, 50}), InputEvent::up(9, {50, 50})});
    EXPECT_EQ(a.events, (std::vector<std::string>{"down0", "up0"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"down1", "drag1", "up1"}));
}

TEST_F(Routing, LosingFocusReleasesEveryPressedElement) {
    auto& a = element("a", {0, 0}, {100, 100}).add<PointerLog>();
    frame();
    frame({InputEvent::down(0, {50, 50}), InputEvent::down(-1, {60, 60})});
    frame({InputEvent{InputEvent::Kind::FocusLost}});
    up(0, {50, 50});  // the late release goes nowhere
    EXPECT_EQ(a.events, (std::vector<std::string>{"down0", "down-1", "up-1", "up0"}));
}

TEST_F(Routing, ReleaseReachesAnElementHiddenSinceThePressButAHiddenButtonDoesNotClick) {
    auto& held = element("held", {0, 0}, {100, 100});
    auto& log = held.add<PointerLog>();
    auto& buttonObject = element("button", {200, 0}, {100, 100});
    auto& button = buttonObject.add<engine::Button>();
    button.target = &log;
    button.method = "noSuchOperation";  // a click would log an error
    frame();

    // Both elements are hidden while their fingers are on them.
    frame({InputEvent::down(0, {50, 50}), InputEvent::down(1, {250, 50})});
    held.setActive(false);
    buttonObject.setActive(false);
    frame({InputEvent::up(0, {50, 50}), InputEvent::up(1, {250, 50})});
    EXPECT_EQ(log.events, (std::vector<std::string>{"down0", "up0"}));
    EXPECT_TRUE(rt.log().captured().empty()) << "the hidden button was clicked";

    // Shown again, the button has let go: a stray release does not click it either.
    buttonObject.setActive(true);
    up(1, {250, 50});
    EXPECT_TRUE(rt.log().captured().empty());
}

TEST_F(Routing, ElementDestroyedWhilePressedGetsNothingAndNothingCrashes) {
    auto& o = element("a", {0, 0}, {100, 100});
    o.add<PointerLog>();
    frame();
    down(0, {50, 50});
    scene->destroy(o);
    frame();
    move(0, {60, 60});
    up(0, {60, 60});
    SUCCEED();
}

}  // namespace
