// The hold button and the camera drag field, driven through the platform events and the
// interface's pointer routing, as a finger would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Fingers landing and lifting in every order: J holds the joystick (off the field), A and B
// press the field. Every frame each finger that is down moves right by its own step, then
// one finger lands or lifts. The field must follow its own finger: the first field finger
// down drives it, a later one waits and takes over, from where it is, when that one lifts.
TEST_F(TouchControls, TouchFieldFollowsItsOwnFingerWhateverOtherFingersDo) {
    PLAYER_REQUIRE_UI();
    struct Finger {
        const char* name;
        int slot;
        glm::vec2 start;
        float step;  // pixels per frame while down
        bool onField;
    };
    const std::vector<std::vector<Finger>> sets = {
        {{"J", 10, {150, 150}, 1, false}, {"A", 11, {600, 300}, 10, true}},
        {{"A", 11, {600, 300}, 10, true}, {"B", 12, {800, 500}, 100, true}},
        {{"J", 10, {150, 150}, 1, false}, {"A", 11, {600, 300}, 10, true}, {"B", 12, {800, 500}, 100, true}},
    };
    int cases = 0;
    for (const auto& fingers : sets) {
        // Every sequence of 2n events (finger i down as 2i, up as 2i+1) with each down first.
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(fingers.size()); ++i) order.insert(order.end(), {2 * i, 2 * i + 1});
        do {
            bool valid = true;
            for (std::size_t i = 0; i < fingers.size(); ++i)
                if (std::find(order.begin(), order.end(), int(2 * i)) > std::find(order.begin(), order.end(), int(2 * i + 1)))
                    valid = false;
            if (!valid) continue;
            ++cases;
            scene = &rt.newScene("case");
            auto& field = element<game::FixedTouchField>("TouchField", {400, 0}, {1280, 720});

            std::vector<glm::vec2> at(fingers.size());
            std::vector<bool> down(fingers.size(), false);
            std::vector<int> fieldQueue;  // field fingers down, in landing order: front drives
            std::string trace;
            for (int ev : order) {
                const std::size_t f = static_cast<std::size_t>(ev / 2);
                const bool lands = ev % 2 == 0;
                std::vector<InputEvent> events;
                for (std::size_t i = 0; i < fingers.size(); ++i)
                    if (down[i]) {
                        at[i].x += fingers[i].step;
                        events.push_back(InputEvent::move(fingers[i].slot, at[i]));
                    }
                const int driverBefore = fieldQueue.empty() ? -1 : fieldQueue.front();
                if (lands) {
                    at[f] = fingers[f].start;
                    down[f] = true;
                    events.push_back(InputEvent::down(fingers[f].slot, at[f]));
                    if (fingers[f].onField) fieldQueue.push_back(static_cast<int>(f));
                } else {
                    down[f] = false;
                    events.push_back(InputEvent::up(fingers[f].slot, at[f]));
                    std::erase(fieldQueue, static_cast<int>(f));
                }
                trace += std::string(lands ? " +" : " -") + fingers[f].name;
                frame(events);

                const int driver = fieldQueue.empty() ? -1 : fieldQueue.front();
                // It moves by its finger's step only when the same finger drove it last frame too.
                const float expected = (driver >= 0 && driver == driverBefore) ? fingers[driver].step : 0.0f;
                EXPECT_EQ(field.Pressed, driver >= 0) << trace;
                EXPECT_EQ(field.TouchDist, glm::vec2(expected, 0)) << trace;
            }
            frame();
            EXPECT_FALSE(field.Pressed) << trace;
            EXPECT_EQ(field.TouchDist, glm::vec2(0, 0)) << trace;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    EXPECT_EQ(cases, 6 + 6 + 90);
}

TEST_F(TouchControls, TouchFieldHeldByTheMouseSamplesTheMouse) {
    PLAYER_REQUIRE_UI();
    auto& field = element<game::FixedTouchField>("TouchField", {400, 0}, {1280, 720});
    frame({InputEvent::down(-1, {700, 200})});
    EXPECT_EQ(field.PointerId, -1);
    frame({InputEvent::move(-1, {690, 260})});
    EXPECT_EQ(field.TouchDist, glm::vec2(-10, 60));
    frame({InputEvent::up(-1, {690, 260})});
    EXPECT_FALSE(field.Pressed);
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
