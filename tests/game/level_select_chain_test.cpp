// The level select after levels 1 to 9 have been solved: a fresh data folder holds a save
// file, written through the save system's own format, with levels 2 to 10 unlocked. The
// main menu must read it, hide the locks of levels 2 to 10 (and only those), and level 10's
// button, tapped as a finger would, must load level 10.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/scenefile/scene_files.h"
#include "engine/ui/ui.h"
#include "progression/savesystem.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class LevelSelectChain : public ::testing::Test {
protected:
    void SetUp() override {
        src_ = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src_, nullptr) << "SHAPES_SOURCE_DIR is not set";
        engine::resetClassValues();
        game::savesystem::forgetLastWrites();
        rt_.log().capture();
        app::installGame(rt_);
        rt_.setSceneSource(engine::makeSceneSource(rt_, std::string(src_) + "/content"));
        rt_.setScreenSize(kScreen);
    }
    void TearDown() override { engine::resetClassValues(); }

    void run(int frames, const std::vector<engine::InputEvent>& first = {}) {
        for (int i = 0; i < frames; ++i) rt_.frame(kStep, i == 0 ? first : std::vector<engine::InputEvent>{});
    }
    engine::Object* find(const std::string& path) { return rt_.scene() ? rt_.scene()->findPath(path) : nullptr; }
    // A finger pressing the element's centre for a few frames, then lifting.
    void tap(const std::string& path) {
        engine::Object* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not shown";
        auto* rect = o->find<engine::UiRect>();
        ASSERT_NE(rect, nullptr) << path;
        const glm::vec2 at = rect->screenRect(kScreen).center();
        run(3, {engine::InputEvent::down(7, at)});
        run(2, {engine::InputEvent::up(7, at)});
    }

    static constexpr glm::vec2 kScreen{1280, 720};
    const char* src_ = nullptr;
    testsupport::ScratchDir data_{"level-select-chain"};
    engine::Runtime rt_{data_.str()};
};

TEST_F(LevelSelectChain, LevelsTwoToTenUnlockedBySaveFileAndLevelTenLoads) {
    game::saveunlock solvedOneToNine;
    for (int n = 2; n <= 10; ++n) solvedOneToNine.level(n) = 1;
    ASSERT_TRUE(game::savesystem::save(rt_, solvedOneToNine));
    game::savesystem::forgetLastWrites();  // the menu is a new process as far as the save is concerned

    std::string error;
    ASSERT_TRUE(rt_.loadSceneNow(0, error)) << error;
    run(10);

    for (int n = 2; n <= 20; ++n) {
        engine::Object* lock = find("Menu/LevelSelect/Grid/Level" + std::to_string(n) + "/Lock");
        ASSERT_NE(lock, nullptr) << "level " << n;
        EXPECT_EQ(lock->activeSelf(), n > 10) << "lock of level " << n;
    }
    auto stored = game::savesystem::loadplayer(rt_);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, solvedOneToNine) << "the menu's saves keep the record as it was";

    tap("Menu/Levels");
    run(20);
    tap("Menu/LevelSelect/Grid/Level10");
    for (int i = 0; i < 600 && !(rt_.scene() && rt_.scene()->buildIndex() == 10); ++i) run(1);
    ASSERT_NE(rt_.scene(), nullptr);
    EXPECT_EQ(rt_.scene()->buildIndex(), 10);
    EXPECT_EQ(rt_.scene()->name(), "Level 10: The Star Observatory");
}

}  // namespace
