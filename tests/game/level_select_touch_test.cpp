// The level select as a player's finger meets it, in the shipped menu scene: a tap on a
// level whose lock is showing starts nothing; once the level is unlocked the same tap
// starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "engine/ui/ui.h"
#include "progression/end_zones.h"
#include "tests/support/scratch_dir.h"

namespace {

struct LevelSelectTouch : ::testing::Test {
    testsupport::ScratchDir data{"select-touch"};
    engine::Runtime rt{data.str()};
    const glm::vec2 screen{1280, 720};

    void SetUp() override {
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
        engine::resetClassValues();
        rt.log().capture();
        app::installGame(rt);
        rt.setSceneSource(engine::makeSceneSource(rt, std::string(src) + "/content"));
        rt.setScreenSize(screen);
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow(0, error)) << error;
        frames(5);
    }
    void TearDown() override { engine::resetClassValues(); }

    void frames(int n, std::vector<engine::InputEvent> events = {}) {
        for (int i = 0; i < n; ++i) {
            rt.frame(1.0f / 60.0f, events);
            events.clear();
        }
    }
    // A finger lands on the middle of the element at `path` and lifts there.
    void tap(const char* path) {
        engine::Object* o = rt.scene()->findPath(path);
        ASSERT_NE(o, nullptr) << path;
        const glm::vec2 at = o->find<engine::UiRect>()->screenRect(screen).center();
        frames(1, {engine::InputEvent::down(0, at)});
        frames(1, {engine::InputEvent::up(0, at)});
    }
};

TEST_F(LevelSelectTouch, ALockedLevelCannotBeStartedAnUnlockedOneCan) {
    tap("Menu/Levels");
    frames(2);
    ASSERT_TRUE(rt.scene()->findPath("Menu/LevelSelect")->activeSelf());
    ASSERT_TRUE(rt.scene()->findPath("Menu/LevelSelect/Grid/Level2/Lock")->activeSelf());

    tap("Menu/LevelSelect/Grid/Level2");
    frames(30);
    EXPECT_EQ(rt.scene()->buildIndex(), 0) << "a locked level started";
    EXPECT_FALSE(rt.scene()->findPath("Menu/LoadingScreen")->activeSelf());

    game::unlocklevel2::yes2 = true;  // level 1 finished in this run
    frames(2);
    ASSERT_FALSE(rt.scene()->findPath("Menu/LevelSelect/Grid/Level2/Lock")->activeSelf());
    tap("Menu/LevelSelect/Grid/Level2");
    frames(30);
    EXPECT_EQ(rt.scene()->buildIndex(), 2);
}

}  // namespace
