// The game's loop in a window, through a fake desktop backend: losing the focus pauses the
// game (the pause menu shows when the player comes back) and, paused or away, no frame
// runs or is drawn while the backend sleeps; a script plays at fixed 1/60 s frames whatever
// the display's frame time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/platform.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "tests/support/scratch_dir.h"

using engine::InputEvent;

namespace {

// A window whose display runs at `frameTime` a frame, with events handed in per poll.
class FakeWindow : public engine::Platform {
public:
    explicit FakeWindow(float frameTime, int polls) : dt_(frameTime), polls_(polls) {}
    std::map<int, std::vector<InputEvent>> script;  // poll number -> its events
    int poll = 0, presents = 0, waits = 0;
    std::vector<int> presentedAt;  // poll numbers of drawn frames

    bool pollEvents(std::vector<InputEvent>& out) override {
        ++poll;
        if (auto it = script.find(poll); it != script.end()) out = it->second;
        return poll < polls_;
    }
    float frameTime() override { return dt_; }
    glm::ivec2 screenSize() const override { return {1280, 720}; }
    void present(engine::Runtime&) override {
        ++presents;
        presentedAt.push_back(poll);
    }
    bool hasWindow() const override { return true; }
    void waitForEvents(int) override { ++waits; }

private:
    float dt_;
    int polls_;
};

struct WindowLoop : ::testing::Test {
    testsupport::ScratchDir data{"window-loop"};
    engine::Runtime rt{data.str()};

    void SetUp() override {
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
        engine::resetClassValues();
        rt.log().capture();
        app::installGame(rt);
        rt.setSceneSource(engine::makeSceneSource(rt, std::string(src) + "/content"));
    }
    void TearDown() override { engine::resetClassValues(); }
    bool pausePanelShowing() {
        engine::Object* p = rt.scene() ? rt.scene()->findPath("HUD/Pause/Panel") : nullptr;
        return p && p->activeSelf();
    }
};

TEST_F(WindowLoop, FocusLossPausesAndNothingIsDrawnUntilSomethingHappens) {
    FakeWindow window(1.0f / 60.0f, 40);
    window.script[10] = {InputEvent{InputEvent::Kind::FocusLost}};
    window.script[25] = {InputEvent{InputEvent::Kind::FocusGained}};
    app::Options o;
    o.scene = 1;
    EXPECT_EQ(app::play(o, rt, window), 0);

    EXPECT_TRUE(pausePanelShowing()) << "the pause menu waits for the player who comes back";
    EXPECT_EQ(rt.time().scale, 0.0f);
    // Drawn: every poll up to the focus loss (its frame shows the pause panel), then only
    // the frame of the focus coming back; the polls between and after slept instead.
    std::vector<int> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back(i);
    expected.push_back(25);
    EXPECT_EQ(window.presentedAt, expected);
    EXPECT_EQ(window.waits, 39 - 11);
}

TEST_F(WindowLoop, PausedByTheButtonTheGameDrawsOnlyWhenTouched) {
    FakeWindow window(1.0f / 60.0f, 30);
    window.script[5] = {InputEvent::keyDown(engine::KeyEscape)};
    window.script[6] = {InputEvent::keyUp(engine::KeyEscape)};
    window.script[20] = {InputEvent::move(-1, {10, 10})};
    app::Options o;
    o.scene = 1;
    EXPECT_EQ(app::play(o, rt, window), 0);
    EXPECT_TRUE(pausePanelShowing());
    EXPECT_EQ(window.presentedAt, (std::vector<int>{1, 2, 3, 4, 5, 6, 20}));
}

TEST_F(WindowLoop, AScriptPlaysFixedFramesWhateverTheDisplaysFrameTime) {
    const std::string script = (data.path() / "wait.json").string();
    std::ofstream(script) << R"({ "name": "one second", "steps": [ { "wait": 1.0 } ] })";
    bool pausedAtEnd = false;
    auto framesPlayed = [&](float display, bool focusLost = false) {
        engine::resetClassValues();
        engine::Runtime run{data.str()};
        run.log().capture();
        app::installGame(run);
        run.setSceneSource(engine::makeSceneSource(run, std::getenv("SHAPES_SOURCE_DIR") + std::string("/content")));
        FakeWindow window(display, 100000);
        if (focusLost) window.script[20] = {InputEvent{InputEvent::Kind::FocusLost}};
        app::Options o;
        o.scene = 1;
        o.autopilot = script;
        EXPECT_EQ(app::play(o, run, window), 0);
        pausedAtEnd = run.time().scale == 0.0f;
        return window.presents;
    };
    const int atSixty = framesPlayed(1.0f / 60.0f);
    // One second of game time: 60 frames of 1/60 s, and the few the script takes to start.
    EXPECT_GE(atSixty, 60);
    EXPECT_LE(atSixty, 70);
    for (float display : {1.0f / 20.0f, 1.0f / 144.0f, 0.1f}) {
        SCOPED_TRACE(display);
        EXPECT_EQ(framesPlayed(display), atSixty);
    }
    // Watched, the window losing the focus neither pauses the script nor slows it.
    EXPECT_EQ(framesPlayed(1.0f / 60.0f, true), atSixty);
    EXPECT_FALSE(pausedAtEnd);
}

}  // namespace
