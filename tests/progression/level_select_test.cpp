/*
 * Follows an unlock from the zone that raises it, through a class-wide flag and the save file, to
 * the lock that disappears in the menu. The flags outlive scenes, which is how a level hands its
 * result to the menu, and also why they are reset around the tests. Zones are driven by calling
 * onEnter directly after a frame has run, so no physics contact is needed. Results are checked in
 * the component, in the lock objects and in the file read back from storage. The last test makes
 * the data folder impossible to create and watches the error log and the notice.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "progression/end_zones.h"
#include "progression/save_notice.h"
#include "progression/savesystem.h"
#include "progression/unlock_level.h"
#include "tests/support/scratch_dir.h"

namespace {

// Member order matters: the folder is made before the runtime that uses it, and the runtime is
// destroyed before the folder.
struct LevelSelect : ::testing::Test {
    testsupport::ScratchDir scratch{"select"};
    std::string dir = scratch.str();
    engine::Runtime rt{dir};
    std::vector<engine::Object*> locks;

    void SetUp() override {
        engine::resetClassValues();
        // The save system's memory of its last writes is cleared as well, so that a save in this
        // test is not judged against one from an earlier test.
        game::savesystem::forgetLastWrites();
        rt.log().capture();
    }
    void TearDown() override { engine::resetClassValues(); }

    // A menu scene: the level-select component with its nineteen locks.
    game::Unlocklevel& menu() {
        auto& scene = rt.newScene("menu", 0);
        auto& sel = scene.createObject("Select").add<game::Unlocklevel>();
        // A test may call menu() twice, and the old pointers belong to the earlier menu scene.
        locks.clear();
        // Level 1 has no lock, so the lock of level N sits at index N - 2: locks[0] is level 2 and
        // locks[3] is level 5.
        for (int n = 2; n <= 20; ++n) locks.push_back(&scene.createObject("Lock" + std::to_string(n)));
#define SHAPES_WIRE(N) sel.level##N = locks[N - 2];
        SHAPES_UNLOCKABLE_LEVELS(SHAPES_WIRE)
#undef SHAPES_WIRE
        return sel;
    }
    // Empty both when there is no file and when its bytes do not decode, so a test that needs to
    // tell these apart must look at the storage itself.
    std::optional<game::saveunlock> saved() {
        auto b = rt.storage().read(game::savesystem::savePath(rt));
        return b ? game::decodeRecord(*b) : std::nullopt;
    }
};

TEST_F(LevelSelect, FirstRunCreatesTheFileWithEveryLevelLocked) {
    auto& sel = menu();
    rt.frame(0.016f);
    EXPECT_EQ(sel.levvel2, 0);
    EXPECT_EQ(rt.log().count("Save file not found in " + game::savesystem::savePath(rt)), 1);
    auto rec = saved();
    ASSERT_TRUE(rec);
    EXPECT_EQ(*rec, game::saveunlock{});
    for (auto* l : locks) EXPECT_TRUE(l->activeSelf());
}

TEST_F(LevelSelect, FlagsRaisedInLevelsAreTakenOverInTheFirstFrame) {
    // A level: the character reaches the end zones of levels 2 and 5.
    auto& level = rt.newScene("level", 1);
    auto& panel = level.createObject("Complete");
    panel.setActive(false);
    auto& zone2 = level.createObject("End2").add<game::unlocklevel2>();
    zone2.heart1 = &panel;
    auto& gate = level.createObject("Gate").add<game::GATEWINE>();
    gate.heart1 = &panel;
    auto& player = level.createObject("Player");
    player.setTag("Player");
    auto& body = player.add<engine::SphereCollider>();
    auto& shape = level.createObject("Box");
    shape.setTag("box1");
    auto& boxBody = shape.add<engine::SphereCollider>();
    rt.frame(0.016f);
    zone2.onEnter(boxBody);  // only the character counts
    EXPECT_FALSE(game::unlocklevel2::yes2);
    zone2.onEnter(body);
    gate.onEnter(body);
    EXPECT_TRUE(game::unlocklevel2::yes2);
    EXPECT_TRUE(panel.activeSelf());
    // Raised by hand, as this scene has no zone for level 5.
    game::unlocklevel5::yes5 = true;

    auto& sel = menu();
    rt.frame(0.016f);
    EXPECT_EQ(sel.levvel2, 1);
    EXPECT_EQ(sel.levvel5, 1);
    EXPECT_EQ(sel.levvel3, 0);
    EXPECT_FALSE(locks[0]->activeSelf());
    EXPECT_FALSE(locks[3]->activeSelf());
    EXPECT_TRUE(locks[1]->activeSelf());
    auto rec = saved();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->levvel2, 1);
    EXPECT_EQ(rec->levvel5, 1);
    EXPECT_EQ(rec->levvel3, 0);

    // A new run (class-wide values back to start) loads the unlocks from the file.
    engine::resetClassValues();
    // With the flags cleared, the file is the only place the unlock of level 2 can come from.
    auto& again = menu();
    rt.frame(0.016f);
    EXPECT_EQ(again.levvel2, 1);
    EXPECT_FALSE(locks[0]->activeSelf());
}

TEST_F(LevelSelect, AStoredTwoIsKeptAndSavedBackUnlessItsFlagIsRaised) {
    game::saveunlock r;
    r.levvel4 = 2;
    r.levvel6 = 2;
    ASSERT_TRUE(game::savesystem::save(rt, r));
    // Both levels are stored as 2, but only level 6 has its flag up. The flag turns 6 into 1,
    // while 4 goes through load and save unchanged.
    game::unlocklevel6::yes6 = true;
    auto& sel = menu();
    rt.frame(0.016f);
    EXPECT_EQ(sel.levvel4, 2);
    EXPECT_TRUE(locks[2]->activeSelf());  // only 1 counts as unlocked
    EXPECT_EQ(sel.levvel6, 1);
    EXPECT_FALSE(locks[4]->activeSelf());
    EXPECT_EQ(saved()->levvel4, 2);
    EXPECT_EQ(saved()->levvel6, 1);
}

TEST_F(LevelSelect, LoadZoneShowsItsObjectForTheCharacterOnly) {
    auto& level = rt.newScene("level", 1);
    auto& shown = level.createObject("Shown");
    shown.setActive(false);
    auto& zone = level.createObject("Zone").add<game::loadlevel3>();
    zone.LOAD = &shown;
    auto& player = level.createObject("Player");
    player.setTag("Player");
    auto& c = player.add<engine::SphereCollider>();
    rt.frame(0.016f);
    zone.onEnter(c);
    // A second entry must leave the object shown, not switch it back off.
    zone.onEnter(c);
    EXPECT_TRUE(shown.activeSelf());
}

// Finish level 2, quit before the menu runs again: the unlock is in the file already,
// merged with what was stored, and a damaged file is replaced. GATEWINE writes nothing.
TEST_F(LevelSelect, AnEndZoneSavesTheUnlockAtOnce) {
    struct Case {
        const char* name;
        const char* stored;  // "" none, "record" levvel5 = 1 stored, "damaged" a short file
    };
    for (const Case& c : {Case{"no file", ""}, Case{"a stored record", "record"}, Case{"a damaged file", "damaged"}}) {
        SCOPED_TRACE(c.name);
        // The cases share one runtime and one folder, so flags, remembered writes and the file
        // itself are cleared before each. Removing a file that does not exist is not an error.
        engine::resetClassValues();
        game::savesystem::forgetLastWrites();
        std::filesystem::remove(game::savesystem::savePath(rt));
        game::saveunlock before;
        before.levvel5 = 1;
        if (c.stored == std::string("record")) {
            ASSERT_TRUE(game::savesystem::save(rt, before));
        }
        if (c.stored == std::string("damaged")) {
            // Written through the storage directly, since the save system would only produce a
            // well-formed record.
            ASSERT_TRUE(rt.storage().writeAtomic(game::savesystem::savePath(rt), std::vector<std::uint8_t>(100, 7)));
        }

        auto& level = rt.newScene("level", 2);
        auto& panel = level.createObject("Complete");
        auto& gate = level.createObject("Gate").add<game::GATEWINE>();
        gate.heart1 = &panel;
        auto& zone = level.createObject("End3").add<game::unlocklevel3>();
        zone.heart1 = &panel;
        auto& player = level.createObject("Player");
        player.setTag("Player");
        auto& body = player.add<engine::SphereCollider>();
        rt.frame(0.016f);
        // Taken after the setup and the first frame, so that only a write caused by the gate could
        // change the count.
        const long writes = game::savesystem::writes();
        gate.onEnter(body);
        EXPECT_EQ(game::savesystem::writes(), writes) << "GATEWINE raises no flag";

        zone.onEnter(body);
        auto rec = saved();
        ASSERT_TRUE(rec) << "saved the moment the flag went up, no frame later";
        EXPECT_EQ(rec->levvel3, 1);
        // The stored unlock of level 5 survives only where there was a readable record to merge
        // with; the other two cases start from an empty one.
        EXPECT_EQ(rec->levvel5, c.stored == std::string("record") ? 1 : 0);
        EXPECT_EQ(rec->levvel2, 0);
    }
}

// A data folder that cannot be written: the level select goes on saving every frame, but
// the failure is logged once (again only after a success and a new failure), the unlocks
// stay in memory and a notice is shown while saving fails.
TEST(SaveFolder, ThatCannotBeWrittenIsReportedOnceAndShown) {
    // A plain test without the fixture, so it does its own resets here and at the end.
    engine::resetClassValues();
    game::savesystem::forgetLastWrites();
    testsupport::ScratchDir scratch{"unwritable"};
    const std::filesystem::path blocker = scratch / "blocker";
    // A folder cannot be created beneath a plain file, whatever the user's permissions, so this
    // fails even for an administrator. remove_all clears either form: the plain file, or the
    // folder tree that a successful save left there.
    auto block = [&](bool blocked) {  // a plain file where the data folder's parent should be
        std::filesystem::remove_all(blocker);
        if (blocked) std::ofstream(blocker) << "not a folder";
    };
    // Must come before the runtime is built, so that the data folder cannot come into being first.
    block(true);
    engine::Runtime rt{(blocker / "data").string()};
    rt.log().capture();
    auto errors = [&] {
        int n = 0;
        // Matches the start of the line only, so the rest of the message is free to vary.
        for (auto& line : rt.log().captured())
            if (line.level == engine::LogLevel::Error && line.text.rfind("Cannot save progress", 0) == 0) ++n;
        return n;
    };

    auto& scene = rt.newScene("menu", 0);
    auto& sel = scene.createObject("Select").add<game::Unlocklevel>();
    auto& lock2 = scene.createObject("Lock2");
    sel.level2 = &lock2;
    auto& ui = scene.createObject("SaveNotice");
    auto& banner = scene.createObject("Banner", &ui);
    banner.setActive(false);
    // The component sits on the parent and the banner is a child, so hiding the banner leaves the
    // component's own object active to show it again.
    ui.add<game::SaveNotice>().notice = &banner;
    game::unlocklevel2::yes2 = true;

    for (int i = 0; i < 30; ++i) rt.frame(0.016f);
    EXPECT_EQ(errors(), 1) << "one line, not one per frame";
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(sel.levvel2, 1) << "the unlock is kept in memory";
    EXPECT_FALSE(lock2.activeSelf());

    block(false);
    // The record has not changed since the failed attempts, yet this frame has to write it: a
    // failed save must not be remembered as done.
    rt.frame(0.016f);
    EXPECT_TRUE(game::savesystem::loadplayer(rt));
    rt.frame(0.016f);
    EXPECT_FALSE(banner.activeSelf()) << "saved again: the notice goes";

    block(true);
    game::unlocklevel3::yes3 = true;  // a change, so the next save writes
    for (int i = 0; i < 30; ++i) rt.frame(0.016f);
    // The captured log is not cleared in between, so 2 is the total: one line for each of the two
    // spells of failure.
    EXPECT_EQ(errors(), 2) << "a new failure after a success is reported again";
    EXPECT_TRUE(banner.activeSelf());
    engine::resetClassValues();
}

}  // namespace
