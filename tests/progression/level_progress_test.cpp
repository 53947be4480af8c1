/*
 * Checks how a record of unlocked levels becomes what the player sees. The first tests call the
 * progress functions on hand-made records, with no runtime. The later ones build a small menu in a
 * live runtime: a scene list of names says which levels are built, the level select component
 * holds the unlock values, and the tile marks and the Play button are read back from the scene
 * after a frame has run. A level has no value of its own for "finished"; that is read from the
 * unlock of the level after it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/runtime.h"
#include "engine/core/scene_source.h"
#include "engine/ui/ui.h"
#include "progression/level_progress.h"
#include "progression/level_select_view.h"
#include "tests/support/scratch_dir.h"

namespace {

// Levels not listed keep the record's default, which is locked. Passing a value other than 1
// stores something in the entry that still does not unlock it.
game::saveunlock unlocked(std::initializer_list<int> levels, int value = 1) {
    game::saveunlock r;
    for (int n : levels) r.level(n) = value;
    return r;
}

TEST(ContinueLevel, IsTheFurthestUnlockedLevelThatIsBuilt) {
    auto upTo15 = [](int n) { return n <= 15; };
    struct Case {
        const char* what;
        game::saveunlock record;
        int expected;
    } cases[] = {
        {"fresh save", {}, 1},
        {"levels 2 and 3", unlocked({2, 3}), 3},
        {"a gap: the furthest, not the first", unlocked({2, 5}), 5},
        {"every level up to 15", unlocked({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 15},
        {"16 unlocked but not built yet", unlocked({2, 15, 16}), 15},
        {"a value other than 1 keeps the lock", unlocked({2, 7}, 2), 1},
    };
    // For the record {2, 15, 16}, level 16 is unlocked but upTo15(16) is false, so the answer
    // drops to 15. When nothing counts as unlocked the answer is 1, never 0.
    for (const Case& c : cases) EXPECT_EQ(game::continueLevel(c.record, upTo15), c.expected) << c.what;
}

TEST(LevelProgress, FinishedMeansTheNextLevelIsUnlocked) {
    const game::saveunlock r = unlocked({2, 3, 20});
    EXPECT_TRUE(game::levelFinished(r, 1));
    EXPECT_TRUE(game::levelFinished(r, 2));
    EXPECT_FALSE(game::levelFinished(r, 3));   // 4 is locked
    // Levels 4 to 18 are locked here, yet 19 counts as finished: only the entry of level 20 is
    // looked at, not an unbroken run up to it.
    EXPECT_TRUE(game::levelFinished(r, 19));
    EXPECT_FALSE(game::levelFinished(r, 20));  // no level after it to say so
}

TEST(LevelProgress, TitlesAndLevelNamesFromSceneNames) {
    // The colon and the space after it become a middle dot with a space on each side. A name
    // without a colon comes back unchanged, also when it begins with "Level".
    EXPECT_EQ(game::levelTitle("Level 3: The Ferry"), "Level 3 \u00b7 The Ferry");
    EXPECT_EQ(game::levelTitle("Level 12: The Open Terrace"), "Level 12 \u00b7 The Open Terrace");
    EXPECT_EQ(game::levelTitle("Level 4"), "Level 4");
    EXPECT_EQ(game::levelTitle("Practice Yard"), "Practice Yard");
    EXPECT_EQ(game::levelTitle("Levels"), "Levels");
    EXPECT_TRUE(game::namesLevel("Level 1: Two Boxes", 1));
    EXPECT_FALSE(game::namesLevel("Level 12: The Open Terrace", 1));  // not a prefix match
    EXPECT_FALSE(game::namesLevel("Practice Yard", 16));
}

// A scene list by name only: the menu, some levels and the practice yard after them.
struct NamedScenes : engine::SceneSource {
    std::vector<std::string> names;
    int sceneCount() const override { return static_cast<int>(names.size()); }
    std::string sceneName(int i) const override {
        // The range check comes before the cast, so a negative index gives an empty name instead
        // of wrapping to a huge one.
        return i >= 0 && i < sceneCount() ? names[static_cast<std::size_t>(i)] : "";
    }
    // Loading through this source fails by design. The tests make their scene with newScene and
    // need the source for its names and count.
    std::unique_ptr<engine::PreparedScene> prepare(int, std::string& e) override {
        e = "not here";
        return nullptr;
    }
    bool instantiate(engine::PreparedScene&, engine::Scene&, std::string&) override { return false; }
};

// The pointers are null until menu() runs, and point at objects owned by the scene it creates, so
// every test calls menu() first.
struct LevelSelectView : ::testing::Test {
    testsupport::ScratchDir scratch{"select-view"};
    engine::Runtime rt{scratch.str()};
    engine::Object* grid = nullptr;
    engine::Object* play = nullptr;
    game::Unlocklevel* levels = nullptr;

    // Levels 1 to `built` in the scene list, the practice yard after them; a grid of tiles
    // 1 to 5, tiles 2 to 5 with a lock (and an icon) that the level select hides when unlocked.
    void menu(int built, const game::saveunlock& record) {
        rt.log().capture();
        auto scenes = std::make_shared<NamedScenes>();
        scenes->names.push_back("Main Menu");
        for (int n = 1; n <= built; ++n) scenes->names.push_back("Level " + std::to_string(n) + ": Room");
        scenes->names.push_back("Practice Yard");
        rt.setSceneSource(scenes);
        auto& scene = rt.newScene("Main Menu", 0);
        auto& menuObject = scene.createObject("Menu");
        levels = &menuObject.add<game::Unlocklevel>();
// The values go straight into the component before its first frame; no save file is written here.
#define SHAPES_SET(N) levels->levvel##N = record.levvel##N;
        SHAPES_UNLOCKABLE_LEVELS(SHAPES_SET)
#undef SHAPES_SET
        grid = &scene.createObject("Grid", &menuObject);
        for (int n = 1; n <= 5; ++n) {
            auto& tile = scene.createObject("Level" + std::to_string(n), grid);
            if (n == 1) continue;
            auto& lock = scene.createObject("Lock", &tile);
            scene.createObject("Icon", &lock).add<engine::UiRect>();
            // Set by hand because the component's own lock references are not wired in this menu.
            // A test that wants the level select to hide a lock must set that reference itself.
            lock.setActive(record.level(n) != 1);
        }
        grid->add<game::LevelTiles>().levels = levels;
        play = &scene.createObject("Play", &menuObject);
        play->add<engine::Button>().argument = "1";
        auto& label = scene.createObject("Label", play).add<engine::Text>();
        label.text = "Play";
        auto& cont = play->add<game::ContinueButton>();
        cont.levels = levels;
        cont.label = &label;
        rt.frame(0.016f);
    }
    // False means either that the mark does not exist or that it, or a parent, is inactive.
    bool shown(int level, const char* mark) {
        engine::Object* o = grid->findChild("Level" + std::to_string(level) + "/" + mark);
        return o && o->activeInHierarchy();
    }
    std::string playLabel() { return play->findChild("Label")->find<engine::Text>()->text; }
    std::string playArgument() { return play->find<engine::Button>()->argument; }
};

TEST_F(LevelSelectView, MarksFinishedLockedAndComingSoonTiles) {
    menu(4, unlocked({2, 3}));  // levels 1 and 2 finished, 3 open, 4 locked, 5 not built
    struct Case {
        int level;
        bool finished, number, soon;
    } cases[] = {
        {1, true, false, false}, {2, true, false, false}, {3, false, false, false},
        {4, false, true, false}, {5, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.level, "Finished"), c.finished) << "level " << c.level;
        EXPECT_EQ(shown(c.level, "LockedNumber"), c.number) << "level " << c.level;
        EXPECT_EQ(shown(c.level, "ComingSoon"), c.soon) << "level " << c.level;
    }
    EXPECT_EQ(grid->findChild("Level4/LockedNumber")->find<engine::Text>()->text, "4");
}

TEST_F(LevelSelectView, AnUnlockInTheMenuTakesTheNumberOffAndMarksTheLevelBefore) {
    menu(5, {});
    EXPECT_TRUE(shown(2, "LockedNumber"));
    EXPECT_FALSE(shown(1, "Finished"));
    levels->levvel2 = 1;
    levels->level2 = grid->findChild("Level2/Lock");
    rt.frame(0.016f);  // the level select hides the lock; the marks follow
    // With a second frame the checks hold whichever of the two components updates first.
    rt.frame(0.016f);
    EXPECT_FALSE(shown(2, "LockedNumber"));
    EXPECT_TRUE(shown(1, "Finished"));
}

TEST_F(LevelSelectView, PlayBecomesContinueAtTheFurthestUnlockedLevel) {
    menu(15, {});
    EXPECT_EQ(playLabel(), "Play");
    EXPECT_EQ(playArgument(), "1");
    // With 15 levels built, the practice yard stands at index 16 of the scene list. Going by the
    // index alone would take it for level 16, so the scene's name has to decide, and the choice
    // falls back to 3.
    levels->levvel2 = levels->levvel3 = levels->levvel16 = 1;  // 16 is not built
    rt.frame(0.016f);
    EXPECT_EQ(playLabel(), "Continue");
    EXPECT_EQ(playArgument(), "3");
}

}  // namespace
