// The pause menu's guards and keys, level 1's step-by-step tutorial, the "?" button and
// the main menu's back key, in the shipped scenes with the real HUD, driven by touches,
// keys and the platform's focus events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "engine/ui/ui.h"
#include "tests/support/scratch_dir.h"

using engine::InputEvent;

namespace {

// Each test gets a fresh runtime over its own scratch folder. SetUp installs the game but loads no
// scene, so a test calls load() before at(), tap() or key(), which all work on the current scene.
// `data` is declared before `rt` because the runtime is built from its path.
struct ShippedScene : ::testing::Test {
    testsupport::ScratchDir data{"pause-hints"};
    engine::Runtime rt{data.str()};
    const glm::vec2 screen{1280, 720};

    void SetUp() override {
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
        engine::resetClassValues();
        rt.log().capture();
        app::installGame(rt);
        rt.setSceneSource(engine::makeSceneSource(rt, std::string(src) + "/content"));
        // Must be the same size that centreOf() passes to screenRect(), or taps would land beside
        // their elements.
        rt.setScreenSize(screen);
    }
    void TearDown() override { engine::resetClassValues(); }
    void load(int scene) {
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow(scene, error)) << error;
        frames(5);
    }
    // The events go in with the first frame only. Clearing them keeps a press from being delivered
    // again on each later frame.
    void frames(int n, std::vector<InputEvent> events = {}) {
        for (int i = 0; i < n; ++i) {
            rt.frame(1.0f / 60.0f, events);
            events.clear();
        }
    }
    engine::Object& at(const char* path) {
        engine::Object* o = rt.scene()->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    glm::vec2 centreOf(const char* path) { return at(path).find<engine::UiRect>()->screenRect(screen).center(); }
    // Press and lift go in separate frames, so a tap advances the game by two frames. The point is
    // worked out once, so the lift lands where the press did even if the element moves.
    void tap(const char* path) {
        const glm::vec2 p = centreOf(path);
        frames(1, {InputEvent::down(0, p)});
        frames(1, {InputEvent::up(0, p)});
    }
    void key(int k) {
        frames(1, {InputEvent::keyDown(k)});
        frames(1, {InputEvent::keyUp(k)});
    }
    // Both halves are needed: time stopped without the panel, or the panel over a running game,
    // does not count as paused.
    bool paused() { return rt.time().scale == 0.0f && at("HUD/Pause/Panel").activeSelf(); }
};

TEST_F(ShippedScene, EscapeAndFocusLossPauseExceptOverTheGameOverAndLevelCompletePanels) {
    struct Case {
        const char* name;
        const char* panel;  // shown before the event, or null
        bool focusLoss;     // else Escape
        bool pauses;
    };
    const Case cases[] = {
        {"Escape in play", nullptr, false, true},
        {"focus lost in play", nullptr, true, true},
        {"Escape over game over", "HUD/Health/GameOver", false, false},
        {"focus lost over level complete", "HUD/LevelComplete", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(1);
        rt.time().scale = 1.0f;  // a load keeps the time scale: the case before may have paused
        if (c.panel) {
            at(c.panel).setActive(true);
            // Gives the HUD a frame to react to the panel before the event arrives.
            frames(1);
            EXPECT_FALSE(at("HUD/Pause/PauseButton").activeSelf()) << "the pause button is not live over the panel";
        }
        if (c.focusLoss) {
            frames(1, {InputEvent{InputEvent::Kind::FocusLost}});
            // Frames run while the focus is away, and the check comes only after it returns, so
            // the pause has to outlast the focus coming back.
            frames(3);
            frames(1, {InputEvent{InputEvent::Kind::FocusGained}});
        } else {
            key(engine::KeyEscape);
        }
        EXPECT_EQ(paused(), c.pauses);
        if (!c.pauses) {
            // paused() is also false when time stands still with no panel, so the scale is checked
            // by itself.
            EXPECT_EQ(rt.time().scale, 1.0f);
        }
    }
}

TEST_F(ShippedScene, EscapeWhilePausedResumesAndThePauseButtonComesBackWithThePanelGone) {
    load(1);
    key(engine::KeyEscape);
    ASSERT_TRUE(paused());
    key(engine::KeyEscape);
    EXPECT_FALSE(at("HUD/Pause/Panel").activeSelf());
    EXPECT_EQ(rt.time().scale, 1.0f);

    at("HUD/LevelComplete").setActive(true);
    frames(1);
    // A finger on the spot where the pause button was meets the panel, not the button.
    const glm::vec2 p = centreOf("HUD/Pause/PauseButton");
    // The point comes from the hidden button's own rectangle, which can still be read while the
    // button is inactive.
    frames(1, {InputEvent::down(0, p)});
    frames(1, {InputEvent::up(0, p)});
    EXPECT_FALSE(at("HUD/Pause/Panel").activeSelf());
    at("HUD/LevelComplete").setActive(false);
    frames(1);
    EXPECT_TRUE(at("HUD/Pause/PauseButton").activeSelf());
    tap("HUD/Pause/PauseButton");
    EXPECT_TRUE(paused());
}

// Each hint waits for its own action: doing a later one early does not skip ahead.
TEST_F(ShippedScene, LevelOneTeachesWalkCameraTakeAndThrowInTurn) {
    load(1);
    // Looked up afresh on each call, since the text changes as the tutorial advances. The checks
    // search for one key word, so the rest of a hint can be reworded freely.
    auto hint = [&] { return at("Hint/Text").find<engine::Text>()->text; };
    auto hintShown = [&] { return at("Hint").activeInHierarchy(); };
    EXPECT_NE(hint().find("stick"), std::string::npos) << hint();
    EXPECT_FALSE(at("HUD/Controls/Jump").activeSelf()) << "level 1 needs no JUMP";
    EXPECT_FALSE(at("HUD/Controls/Pose1").activeSelf());

    tap("HUD/Controls/Take");  // too early: still the walking hint
    EXPECT_NE(hint().find("stick"), std::string::npos);

    const glm::vec2 stick = centreOf("HUD/Controls/Joystick");
    frames(1, {InputEvent::down(1, stick)});
    // Finger 1 drags 100 pixels off the centre and then holds still for 60 frames, one second of
    // walking with no further events.
    frames(1, {InputEvent::move(1, stick + glm::vec2(0, 100))});
    frames(60);
    frames(1, {InputEvent::up(1, stick + glm::vec2(0, 100))});
    EXPECT_NE(hint().find("Drag"), std::string::npos) << hint();

    glm::vec2 p(900, 400);
    frames(1, {InputEvent::down(2, p)});
    // Ten moves of 20 pixels take x from 900 to 1100. `p` is updated inside the call, so the lift
    // below happens where the drag ended.
    for (int i = 0; i < 10; ++i) frames(1, {InputEvent::move(2, p += glm::vec2(20, 0))});
    frames(1, {InputEvent::up(2, p)});
    EXPECT_NE(hint().find("TAKE"), std::string::npos) << hint();

    tap("HUD/Controls/Throw");  // too early
    EXPECT_NE(hint().find("TAKE"), std::string::npos);
    tap("HUD/Controls/Take");
    EXPECT_NE(hint().find("THROW"), std::string::npos) << hint();
    // 1200 frames are 20 seconds, well beyond the 13 after which the recap below has gone.
    frames(60 * 20);
    EXPECT_TRUE(hintShown()) << "a hint waiting for its action stays";
    tap("HUD/Controls/Throw");
    EXPECT_NE(hint().find("? button"), std::string::npos) << hint();

    frames(60 * 13);
    EXPECT_FALSE(hintShown()) << "the recap steps out of the way";
    tap("HUD/HintButton");
    EXPECT_TRUE(hintShown()) << "the ? button shows it again";
    frames(60 * 13);
    EXPECT_FALSE(hintShown());
}

// JUMP and the pose buttons are explained the first time they are shown in a run: not in
// level 1, which hides them, then in the next level, and not again after.
TEST_F(ShippedScene, JumpAndPoseButtonsAreExplainedOnceWhereTheyAreShown) {
    struct Case {
        int level;
        bool caption;
    };
    // The order matters, as all four loads share one runtime: level 2 uses up the caption, so
    // level 3 and the second visit to level 2 show none.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{3, false}, Case{2, false}}) {
        SCOPED_TRACE(c.level);
        load(c.level);
        EXPECT_EQ(at("HUD/ControlsCaption").activeInHierarchy(), c.caption);
    }
    load(1);
    tap("HUD/HintButton");
    frames(1);
    EXPECT_FALSE(at("HUD/ControlsCaption").activeInHierarchy()) << "not shown again over hidden buttons";
}

TEST_F(ShippedScene, TheHintButtonShowsALevelsHintAgainWithItsFullTime) {
    load(2);
    frames(60 * 13);
    ASSERT_FALSE(at("Hint").activeSelf());
    tap("HUD/HintButton");
    EXPECT_TRUE(at("Hint").activeSelf());
    // Ten seconds after the tap is about 23 after the load, so a hint still timed from the load
    // would be gone here. Three more seconds bring it to 13 from the tap, when it must be hidden.
    frames(60 * 10);
    EXPECT_TRUE(at("Hint").activeSelf()) << "counted from the tap";
    frames(60 * 3);
    EXPECT_FALSE(at("Hint").activeSelf());
}

TEST_F(ShippedScene, EscapeInTheLevelSelectGoesBackToTheMainMenu) {
    load(0);
    tap("Menu/Levels");
    ASSERT_TRUE(at("Menu/LevelSelect").activeInHierarchy());
    key(engine::KeyEscape);
    EXPECT_FALSE(at("Menu/LevelSelect").activeSelf());
    // Checked through the hierarchy, so a hidden parent would fail it too.
    EXPECT_TRUE(at("Menu/Play").activeInHierarchy());
    key(engine::KeyEscape);  // at the top nothing more happens
    EXPECT_EQ(rt.scene()->buildIndex(), 0);
    EXPECT_FALSE(rt.quitRequested());
}

}  // namespace
