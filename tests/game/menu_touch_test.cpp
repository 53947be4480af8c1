// The main menu as a player's finger meets it, in the shipped scenes: the level select's
// locks, and the volume slider.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_app.h"
#include "engine/audio/audio_module.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "engine/ui/ui.h"
#include "progression/end_zones.h"
#include "tests/support/scratch_dir.h"

namespace {

struct MenuTouch : ::testing::Test {
    testsupport::ScratchDir data{"menu-touch"};
    std::unique_ptr<engine::Runtime> run = std::make_unique<engine::Runtime>(data.str());
    engine::Runtime& rt = *run;
    const glm::vec2 screen{1280, 720};

    void SetUp() override { start(*run); }
    void start(engine::Runtime& r) {
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
        engine::resetClassValues();
        r.log().capture();
        app::installGame(r);
        r.setSceneSource(engine::makeSceneSource(r, std::string(src) + "/content"));
        r.setScreenSize(screen);
        load(r, 0);
    }
    void load(engine::Runtime& r, int scene) {
        std::string error;
        ASSERT_TRUE(r.loadSceneNow(scene, error)) << error;
        for (int i = 0; i < 5; ++i) r.frame(1.0f / 60.0f);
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

TEST_F(MenuTouch, ALockedLevelCannotBeStartedAnUnlockedOneCan) {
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

// The volume chosen on the slider holds in the levels, the slider shows it when the menu
// opens again, and a restart finds it again.
TEST_F(MenuTouch, TheChosenVolumeHoldsEverywhereAndAcrossRestarts) {
    auto volume = [](engine::Runtime& r) { return r.findModule<engine::AudioModule>()->mixerVolume(); };
    auto slider = [](engine::Runtime& r) {
        return r.scene()->findPath("Menu/Volume")->find<engine::Slider>();
    };
    const engine::ScreenRect bar = slider(rt)->object().find<engine::UiRect>()->screenRect(screen);
    const glm::vec2 at(bar.min.x + 0.25f * bar.size().x, bar.center().y);  // a quarter along
    frames(1, {engine::InputEvent::down(0, at)});
    frames(1, {engine::InputEvent::up(0, at)});
    const float chosen = slider(rt)->value;
    ASSERT_NEAR(chosen, -30.0f, 0.5f);
    EXPECT_EQ(volume(rt), chosen);
    frames(60);  // the slider left alone: the setting is stored

    load(rt, 1);
    EXPECT_EQ(volume(rt), chosen) << "the level plays at the chosen volume";
    load(rt, 0);
    EXPECT_EQ(slider(rt)->value, chosen) << "the menu opened again shows the chosen volume";
    EXPECT_EQ(volume(rt), chosen);

    // A new process with the same data folder.
    auto restarted = std::make_unique<engine::Runtime>(data.str());
    start(*restarted);
    EXPECT_EQ(slider(*restarted)->value, chosen);
    EXPECT_EQ(volume(*restarted), chosen);
}

}  // namespace
