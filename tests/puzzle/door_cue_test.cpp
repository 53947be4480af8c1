/*
 * Drops tagged shapes on pads and counts how often a door cue plays its audio source. An enter
 * event raises class-wide flags at once; in the next frame the cue's rules read them, play the
 * sound and lower the flags they answered. A shape that stays on its pad after a sound therefore
 * no longer counts, and a new arrival is needed to raise its flag again. The order event, frame,
 * check matters throughout, because the sound count cannot change before the rule pass has run.
 */
#include "puzzle/door_cue_classes.h"
#include "puzzle/door_rule.h"
#include "puzzle/pad_classes.h"
#include "tests/puzzle/puzzle_fixture.h"

namespace {

struct DoorCues : ::testing::Test, puzzletest::PuzzleScene {
    // A test must set this from cue() before it calls sounds(), which dereferences it unchecked.
    // Tests that watch two cues or a silent one leave it null and look at their own pointers or at
    // the flags.
    engine::AudioSource* sound = nullptr;
    int sounds() const { return sound->playCount(); }
    // Enter, then one frame so the cue's rule pass sees it.
    void put(engine::Object& p, engine::Collider& s) {
        enter(p, s);
        frame();
    }
    // The frame after the exit gives the rules a pass with the flag lowered, so a sound caused by
    // a departure would show up in the next count.
    void take(engine::Object& p, engine::Collider& s) {
        leave(p, s);
        frame();
    }
};

TEST(DoorRules, EveryRuleIsWellFormedAndEveryCueHasRules) {
    for (const game::DoorRule& r : game::doorRules())
        EXPECT_EQ(r.problem(), "") << r.cue << " / " << r.flagClass;
    for (const char* cue : {"sounddoor", "door1level2", "door2level2", "level2prison", "wallsoundlevel2",
                            "sounddoorsleeve3", "sounddoorslelvl4", "sounddoorslelvl20"})
        EXPECT_FALSE(game::rulesOfCue(cue).empty()) << cue;
    // Pins the size of this cue's rule set, so adding or removing one of its rules means changing
    // this number too.
    EXPECT_EQ(game::rulesOfCue("sounddoorslelvl10").size(), 11u);
}

TEST_F(DoorCues, BothShapesRuleAnswersArrivalsNotPresence) {
    sound = cue("sounddoorsleeve3");
    auto& p = pad("box1targget");
    auto& b1 = shape("box1");
    auto& b2 = shape("box2");
    frame();
    put(p, b1);
    EXPECT_TRUE(param(p, "open"));  // its door opens silently
    EXPECT_EQ(sounds(), 0);
    put(p, b2);
    EXPECT_EQ(sounds(), 1);
    EXPECT_FALSE(game::box1targget::m_open);
    EXPECT_FALSE(game::box1targget::m_open2);
    // The first sound lowered both flags. Box 1 coming back raises its own again, but box 2 has
    // not moved since, so the pair is incomplete and the count stays at 1.
    take(p, b1);
    put(p, b1);  // the other box's flag is down
    EXPECT_EQ(sounds(), 1);
    take(p, b1);
    take(p, b2);
    put(p, b2);
    put(p, b1);
    EXPECT_EQ(sounds(), 2);
}

// Same cue as the test before, but on this pad one raised flag is enough: the rule kind belongs to
// the pad's rule, not to the cue. Arrivals of box1, box2 and box1 again give 1, 2 and 3 sounds.
TEST_F(DoorCues, EitherShapeRuleSoundsAtEveryArrival) {
    sound = cue("sounddoorsleeve3");
    auto& p = pad("box2targget");
    auto& b1 = shape("box1");
    auto& b2 = shape("box2");
    frame();
    put(p, b1);
    put(p, b2);  // also while the other box lies on the pad
    EXPECT_EQ(sounds(), 2);
    take(p, b1);
    put(p, b1);
    EXPECT_EQ(sounds(), 3);
}

// One group is box1 or box2, the other trangle1 or trangle2. The sound for box1 with trangle2 uses
// up both flags, so box2 has to wait for trangle1 before the count reaches 2.
TEST_F(DoorCues, GroupRuleNeedsOneShapeOfEachGroup) {
    sound = cue("sounddoorslelvl5");
    auto& p = pad("unlockprisonlvl5");
    frame();
    put(p, shape("box1"));
    EXPECT_EQ(sounds(), 0);
    put(p, shape("trangle2"));
    EXPECT_EQ(sounds(), 1);
    put(p, shape("box2"));  // both earlier shapes stay, but were answered
    EXPECT_EQ(sounds(), 1);
    put(p, shape("trangle1"));
    EXPECT_EQ(sounds(), 2);
}

// Raised flags go 1, then 2, which sounds and lowers them, then 1 again for the third shape. The
// count stays at 1 although all three shapes lie on the pad.
TEST_F(DoorCues, AtLeastTwoOfThree) {
    sound = cue("sounddoorslelvl11");
    auto& p = pad("trriigerrtrangle2");
    frame();
    put(p, shape("trangle3"));
    EXPECT_EQ(sounds(), 0);
    put(p, shape("trangle1"));
    EXPECT_EQ(sounds(), 1);
    put(p, shape("trangle2"));
    EXPECT_EQ(sounds(), 1);
}

// The first two pads raise flags on both cue classes. Each cue lowers just its own copies, so the
// small door's sound leaves the big door's yes1 and yes2 raised until boxes 3 and 4 arrive.
TEST_F(DoorCues, LevelTwoSmallDoorFiresFirstAndTheBigDoorStillHearsItsBoxes) {
    engine::AudioSource* small = cue("door2level2");
    engine::AudioSource* big = cue("door1level2");
    auto& p1 = pad("triggerbox1");
    auto& p2 = pad("triggerbox2");
    auto& p3 = pad("triggerbox3");
    auto& p4 = pad("triggerbox4");
    frame();
    put(p1, shape("box1"));
    put(p2, shape("box2"));
    EXPECT_EQ(small->playCount(), 1);
    EXPECT_FALSE(game::door2level2::yes1);
    EXPECT_FALSE(game::door2level2::yes2);
    EXPECT_TRUE(game::door1level2::yes1);
    EXPECT_TRUE(game::door1level2::yes2);
    put(p3, shape("box3"));
    EXPECT_EQ(big->playCount(), 0);
    put(p4, shape("box4"));
    EXPECT_EQ(big->playCount(), 1);
    EXPECT_EQ(small->playCount(), 1);
}

// The exit lowers the flag before any rule pass has seen it, so the cue answers the state at frame
// time and not the event itself.
TEST_F(DoorCues, ShapeCrossingThePadBetweenTwoFramesSoundsNothing) {
    sound = cue("sounddoorslelvl7");
    auto& p = pad("triggerbbox");
    auto& b = shape("box1");
    frame();
    enter(p, b);
    leave(p, b);
    frame();
    EXPECT_EQ(sounds(), 0);
    EXPECT_FALSE(param(p, "open"));
}

TEST_F(DoorCues, TriggerboxFeedsWhicheverCueIsInTheScene) {
    for (const char* cueClass : {"sounddoorslelvl4", "sounddoorslelvl5"}) {
        SCOPED_TRACE(cueClass);
        // A scene of its own for each cue class: its constructor resets the class values, so a
        // flag from the first round cannot sound the second cue. The fixture's own scene stays
        // unused.
        puzzletest::PuzzleScene level;
        engine::AudioSource* s = level.cue(cueClass);
        auto& p = level.pad("triggerbox");
        level.frame();
        level.enter(p, level.shape("box1"));
        level.frame();
        EXPECT_EQ(s->playCount(), 1);
        EXPECT_FALSE(game::triggerbox::open3);
    }
}

// Both events fall before one frame and satisfy two separate rules. The play count rises once per
// satisfied rule, not once per frame.
TEST_F(DoorCues, SeveralRulesCanSoundInOneFrame) {
    sound = cue("sounddoorslelvl19");
    auto& donat = pad("dthhigerdonat");
    auto& box = pad("dthhigerbox");
    frame();
    enter(donat, shape("donat1"));
    enter(box, shape("box1"));
    frame();
    EXPECT_EQ(sounds(), 2);
}

// Lowering the flags must not depend on having something to play; otherwise the solved pair would
// stay raised in a scene whose cue has no audio source.
TEST_F(DoorCues, CueWithoutAudioSourceStillLowersItsFlags) {
    cue("sounddoor", /*withAudio=*/false);
    auto& p1 = pad("trigger1");
    auto& p2 = pad("trigger2");
    frame();
    put(p1, shape("box1"));
    put(p2, shape("box2"));
    EXPECT_FALSE(game::sounddoor::yes1);
    EXPECT_FALSE(game::sounddoor::yes2);
}

// Level 1: box 1 on its pad, Retry, then box 2 alone must not sound the door; both boxes
// in the new scene do. Class-wide values outside the puzzle are left as they were.
TEST_F(DoorCues, ALoadStartsThePuzzleAfresh) {
    static engine::ClassValue<bool> elsewhere{false, "notapuzzleclass", "flag"};
    auto& p1 = pad("trigger1");
    frame();
    enter(p1, shape("box1"));  // the level is left with the box on its pad
    game::box1targget::m_open = true;  // and a flag of another level left raised
    elsewhere = true;
    // The fixture's helpers work through this pointer, so it has to follow the new scene. The
    // flags are checked before any frame runs, which shows that creating the scene already lowers
    // them.
    scene = &rt.newScene("level 1 again");
    EXPECT_FALSE(game::sounddoor::yes1);
    EXPECT_FALSE(game::box1targget::m_open);
    EXPECT_TRUE(elsewhere);

    sound = cue("sounddoor");
    auto& again1 = pad("trigger1");
    auto& again2 = pad("trigger2");
    frame();
    put(again2, shape("box2"));
    EXPECT_EQ(sounds(), 0) << "half the combination is not a solution";
    put(again1, shape("box1"));
    EXPECT_EQ(sounds(), 1);
}

}  // namespace
