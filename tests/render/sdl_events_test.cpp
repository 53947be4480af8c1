/*
 * Builds SDL events by hand and checks what the translator makes of them, with no window or device
 * needed. The helpers fill in single events, and the fixture passes them in order to one
 * translator, which appends engine events to a list. The translator keeps state between events,
 * such as the window sizes and the slot of each finger, so sizes are set first and the order of
 * the events matters. The tests cover mouse, touch, keys, focus and quitting.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl_events.h"

namespace {
using engine::InputEvent;
using Kind = InputEvent::Kind;

// The braces zero the whole union, so fields a test does not set have a known value. The default
// which of 0 stands for an ordinary mouse and not for one that SDL makes up from touches.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y downward, and not in window
// units as for the mouse. The id is chosen by the device and can be any number.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

class SdlEvents : public ::testing::Test {
protected:
    // Mouse positions arrive in the 400 by 300 units and must leave in the 800 by 600 pixels.
    // Since y is also turned upward, (x, y) becomes (2x, 600 - 2y).
    void SetUp() override { tr.setSizes({400, 300}, {800, 600}); }  // a high-DPI window: 2 pixels a unit
    // All events go through the same tr, so a finger put down by one event is still known to the
    // next. The result holds only what this call produced and may be shorter than the input,
    // because some events are dropped.
    std::vector<InputEvent> feed(std::initializer_list<SDL_Event> events) {
        std::vector<InputEvent> out;
        for (const auto& e : events) tr.translate(e, out);
        return out;
    }
    engine::SdlEventTranslator tr;
};

TEST_F(SdlEvents, MouseButtonsArePointersInPixelsFromTheBottomLeft) {
    auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), mouseMotion(30, 40),
                     mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0),
                     mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 300)});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].kind, Kind::PointerDown);
    // Mouse buttons have negative numbers, -1 left, -2 right and -3 middle, which keeps them apart
    // from fingers, whose slots start at 0.
    EXPECT_EQ(out[0].pointer, -1);
    // (10, 20) in window units is (20, 40) in pixels from the top, and 600 - 40 = 560 from the
    // bottom.
    EXPECT_EQ(out[0].position, glm::vec2(20, 560));
    EXPECT_EQ(out[1].kind, Kind::PointerMove);
    EXPECT_EQ(out[1].position, glm::vec2(60, 520));
    EXPECT_EQ(out[2].kind, Kind::PointerUp);
    EXPECT_EQ(out[3].pointer, -2);
    EXPECT_EQ(out[3].position, glm::vec2(0, 600));
    EXPECT_EQ(out[4].pointer, -3);
    // y = 300 is the lower edge of the window, so it becomes 0.
    EXPECT_EQ(out[4].position, glm::vec2(0, 0));
}

// SDL can report one touch a second time as a mouse event, and one mouse click a second time as a
// touch, each marked with a special id. Passing both on would make a single press count twice.
TEST_F(SdlEvents, MouseEventsMadeFromTouchesAreDropped) {
    auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), mouseMotion(5, 5, SDL_TOUCH_MOUSEID),
                     finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_TRUE(out.empty());
}

// Finger 101 takes slot 0 and 202 takes slot 1. Lifting 101 frees slot 0, which 303 then gets,
// while 202 keeps slot 1 throughout. The game thus sees small, stable numbers in place of the
// device's ids.
TEST_F(SdlEvents, FingersTakeTheSmallestFreeSlot) {
    auto out = feed({finger(SDL_FINGERDOWN, 101, 0.25f, 0.25f), finger(SDL_FINGERDOWN, 202, 0.5f, 0.5f),
                     finger(SDL_FINGERUP, 101, 0.25f, 0.25f), finger(SDL_FINGERDOWN, 303, 1.0f, 1.0f),
                     finger(SDL_FINGERMOTION, 202, 0.75f, 0.0f), finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f)});
    ASSERT_EQ(out.size(), 5u);  // the motion of a finger never seen going down is dropped
    EXPECT_EQ(out[0].pointer, 0);
    // A quarter of 800 is 200 across; a quarter of 600 is 150 from the top, so 450 from the
    // bottom.
    EXPECT_EQ(out[0].position, glm::vec2(200, 450));
    EXPECT_EQ(out[1].pointer, 1);
    EXPECT_EQ(out[2].kind, Kind::PointerUp);
    EXPECT_EQ(out[2].pointer, 0);
    EXPECT_EQ(out[3].pointer, 0);  // slot 0 is free again
    EXPECT_EQ(out[3].position, glm::vec2(800, 0));
    EXPECT_EQ(out[4].pointer, 1);
    EXPECT_EQ(out[4].position, glm::vec2(600, 600));
}

TEST_F(SdlEvents, KeysMapToEngineCodesAndRepeatsAreDropped) {
    struct Case {
        SDL_Keycode sdl;
        int engine;
    } cases[] = {{SDLK_a, 'a'}, {SDLK_w, 'w'}, {SDLK_1, '1'}, {SDLK_ESCAPE, engine::KeyEscape}, {SDLK_SPACE, engine::KeySpace},
                 {SDLK_LEFT, engine::KeyLeft}, {SDLK_RIGHT, engine::KeyRight}, {SDLK_UP, engine::KeyUp},
                 {SDLK_DOWN, engine::KeyDown}, {SDLK_LSHIFT, engine::KeyLeftShift}, {SDLK_F5, 0}};
    // Letters and digits keep their character code, while the other keys have engine codes of
    // their own. F5 has none and gives 0.
    for (auto c : cases) EXPECT_EQ(engine::SdlEventTranslator::keyCode(c.sdl), c.engine) << c.sdl;
    auto out = feed({key(SDL_KEYDOWN, SDLK_d), key(SDL_KEYDOWN, SDLK_d, 1), key(SDL_KEYUP, SDLK_d), key(SDL_KEYDOWN, SDLK_F5)});
    // Of the four events the repeat is dropped because the key is already down, and F5 because it
    // has no engine code. The press and the release of d remain.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::KeyDown);
    EXPECT_EQ(out[0].key, 'd');
    EXPECT_EQ(out[1].kind, Kind::KeyUp);
}

TEST_F(SdlEvents, FocusAndQuit) {
    SDL_Event lost{}, gained{}, quit{};
    lost.type = gained.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    quit.type = SDL_QUIT;
    std::vector<InputEvent> out;
    EXPECT_TRUE(tr.translate(lost, out));
    EXPECT_TRUE(tr.translate(gained, out));
    // False tells the caller to stop, yet the Quit event is still added to the list, so the game
    // hears of it too.
    EXPECT_FALSE(tr.translate(quit, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::FocusLost);
    EXPECT_EQ(out[1].kind, Kind::FocusGained);
    EXPECT_EQ(out[2].kind, Kind::Quit);
}

// A hidden or minimised window is gone for the player as one without focus is: the game
// hears FocusLost and pauses. Being shown again says nothing; the focus coming back does.
TEST_F(SdlEvents, HiddenOrMinimisedWindowCountsAsFocusLost) {
    for (auto [event, lost] : {std::pair{SDL_WINDOWEVENT_HIDDEN, true}, std::pair{SDL_WINDOWEVENT_MINIMIZED, true},
                               std::pair{SDL_WINDOWEVENT_SHOWN, false}, std::pair{SDL_WINDOWEVENT_RESTORED, false}}) {
        SCOPED_TRACE(event);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        std::vector<InputEvent> out;
        EXPECT_TRUE(tr.translate(e, out));
        // A window event that means nothing to the game adds nothing, but translate() still
        // returns true, since only quitting ends the loop.
        ASSERT_EQ(out.size(), lost ? 1u : 0u);
        if (lost) {
            EXPECT_EQ(out[0].kind, Kind::FocusLost);
        }
    }
}

}  // namespace
