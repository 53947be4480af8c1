/*
 * Covers layout by direct calls to screenRect, and the button, slider and virtual button through
 * pointer events sent in real frames. Button and slider hold a target component and the name of a
 * registered method, which a click or a changed value calls. Menu writes down each call as text,
 * so the tests compare strings to see what was called and with which value. The fixture registers
 * Menu and places one in the scene before a test adds its controls.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "tests/ui/ui_fixture.h"

using engine::ScreenRect;
using engine::UiRect;

namespace {

struct Menu : engine::Component {
    std::vector<std::string> calls;
    void Loadlevel(int i) { calls.push_back("Loadlevel " + std::to_string(i)); }
    void QuitGame() { calls.push_back("QuitGame"); }
    // std::to_string prints a float with six decimals, so -12.5 is recorded as "Setvolume
    // -12.500000".
    void Setvolume(float v) { calls.push_back("Setvolume " + std::to_string(v)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

struct Elements : uitest::UiFixture, ::testing::Test {
    Menu* menu = nullptr;
    Elements() {
        rt.registry()
            .add<Menu>("Menu")
            .method("Loadlevel", &Menu::Loadlevel)
            .method("QuitGame", &Menu::QuitGame)
            .method("Setvolume", &Menu::Setvolume)
            .method("Say", &Menu::Say);
        menu = &scene->createObject("menu").add<Menu>();
    }
    // Each call makes a new button covering (100, 100) to (300, 180). The frame at the end makes
    // it ready for the first press.
    engine::Button& button(const std::string& method, const std::string& arg) {
        auto& b = element("button", {100, 100}, {200, 80}).add<engine::Button>();
        b.target.reset(menu);
        b.method = method;
        b.argument = arg;
        frame();
        return b;
    }
};

void expectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(Elements, LayoutAnchorsPivotAndScale) {
    // Bottom-right corner button made for 1280x720, on a 2560x1440 screen (scale 2).
    auto& o = scene->createObject("corner");
    auto& r = o.add<UiRect>();
    r.anchorMin = r.anchorMax = {1, 0};
    r.pivot = {1, 0};
    r.position = {-20, 20};
    r.size = {160, 100};
    // Scale 2 doubles position and size: the pivot lands at (2520, 40), and the 320x200 rectangle
    // extends left and up from it, over x 2200..2520 and y 40..240.
    expectRect(r.screenRect({2560, 1440}), {2560 - 40 - 320, 40}, {2560 - 40, 40 + 200});
    // A fixed scale ignores the screen.
    r.scale = 1.0f;
    expectRect(r.screenRect({2560, 1440}), {2560 - 180, 20}, {2560 - 20, 120});

    // Stretched child: anchors span the parent's rectangle; size adds to the span.
    auto& c = scene->createObject("fill", &o).add<UiRect>();
    c.anchorMin = {0, 0};
    c.anchorMax = {1, 1};
    c.size = {-20, -20};
    c.scale = 1.0f;
    // The parent covers x 2380..2540 and y 20..120. Adding -20 to each span leaves 140x80, inset
    // by 10 on every side.
    expectRect(c.screenRect({2560, 1440}), {2560 - 170, 30}, {2560 - 30, 110});

    // An element under an object without UiRect is laid out on the screen.
    auto& plain = scene->createObject("plain");
    auto& top = scene->createObject("top", &plain).add<UiRect>();
    top.anchorMin = {0, 0};
    top.anchorMax = {1, 1};
    top.size = {0, 0};
    expectRect(top.screenRect({800, 600}), {0, 0}, {800, 600});
}

TEST_F(Elements, ButtonClickCallsTheOperationWithItsParsedArgument) {
    struct Case {
        std::string method, argument, expected;
    };
    const Case cases[] = {
        {"Loadlevel", "3", "Loadlevel 3"},
        {"QuitGame", "", "QuitGame"},
        {"Setvolume", "-12.5", "Setvolume -12.500000"},
        {"Say", "hi there", "Say hi there"},
    };
    for (const Case& c : cases) {
        menu->calls.clear();
        auto& b = button(c.method, c.argument);
        down(0, {150, 150});
        up(0, {160, 140});
        EXPECT_EQ(menu->calls, std::vector<std::string>{c.expected}) << c.method;
        // The next round puts its button in the same place, so this one goes first. The reference
        // b must not be used after this.
        scene->destroy(b.object());
        frame();
    }
}

TEST_F(Elements, ReleaseOffTheButtonOrOfAnEarlierPressDoesNotClick) {
    button("QuitGame", "");
    down(0, {150, 150});
    up(0, {900, 600});  // slid off
    EXPECT_TRUE(menu->calls.empty());

    // Two fingers on the button: the latest press is the one whose release clicks.
    down(3, {150, 150});
    down(4, {160, 150});
    up(3, {150, 150});
    EXPECT_TRUE(menu->calls.empty());
    up(4, {160, 150});
    EXPECT_EQ(menu->calls.size(), 1u);
}

TEST_F(Elements, BadOperationOrArgumentIsLoggedAndCallsNothing) {
    auto& b = button("Loadlevel", "three");
    EXPECT_FALSE(b.click());
    b.method = "Nope";
    EXPECT_FALSE(b.click());
    b.target.reset();
    EXPECT_FALSE(b.click());
    EXPECT_TRUE(menu->calls.empty());
    // Three clicks fail but two entries are logged: an unset target makes click() return false
    // without a message.
    ASSERT_EQ(rt.log().captured().size(), 2u);
    EXPECT_NE(rt.log().captured()[0].text.find("three"), std::string::npos);
    EXPECT_NE(rt.log().captured()[1].text.find("Nope"), std::string::npos);
}

TEST_F(Elements, SliderFollowsThePointerAndReportsChanges) {
    auto& o = element("slider", {100, 100}, {400, 40});
    auto& s = o.add<engine::Slider>();
    s.minValue = -80.0f;
    s.maxValue = 0.0f;
    s.value = -80.0f;
    s.target.reset(menu);
    s.method = "Setvolume";
    frame();
    // (300 - 100) / 400 is 0.5 of the way along, and -80 + 0.5 * 80 is -40. The value starts at
    // -80, so the press is a change and gets reported.
    down(0, {300, 120});       // middle
    EXPECT_FLOAT_EQ(s.value, -40.0f);
    EXPECT_FLOAT_EQ(s.normalized(), 0.5f);
    move(0, {1000, 500});      // past the end: clamped
    EXPECT_FLOAT_EQ(s.value, 0.0f);
    move(0, {1100, 500});      // no change, no call
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Setvolume -40.000000", "Setvolume 0.000000"}));
}

TEST_F(Elements, VirtualButtonHoldsItsNamedInput) {
    auto& v = element("jump", {0, 0}, {100, 100}).add<engine::VirtualButton>();
    frame();
    down(0, {50, 50});
    EXPECT_TRUE(rt.input().virtualHeld("Jump"));
    EXPECT_TRUE(rt.input().virtualDown("Jump"));
    frame();
    EXPECT_TRUE(rt.input().virtualHeld("Jump"));
    EXPECT_FALSE(rt.input().virtualDown("Jump"));
    // The release follows the press, so it ends the hold even though it lies far outside the
    // button.
    up(0, {500, 500});
    EXPECT_FALSE(rt.input().virtualHeld("Jump"));
    down(0, {50, 50});
    v.object().setActive(false);  // hidden while held: lets go
    // No frame runs between hiding the button and this check, so the input has to be let go within
    // setActive itself, not at the next update.
    EXPECT_FALSE(rt.input().virtualHeld("Jump"));
}

}  // namespace
