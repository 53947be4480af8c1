/*
 * Sends enter and leave events to pads and checks the two things they change: a bool parameter on
 * the pad's own animator and class-wide flags that door cues read. A shape with a tag the pad
 * takes sets both to true and its exit sets both to false, straight in the event, so the checks
 * need no frame in between. Parameter and flag can drift apart, since flags are shared by all
 * instances of a class and a cue may lower them while the door stays open.
 */
#include "puzzle/door_cue_classes.h"
#include "puzzle/pad_classes.h"
#include "tests/puzzle/puzzle_fixture.h"

namespace {

using game::Flag;

// The scene base resets the class values when it is built and again when it is destroyed, so flags
// raised in one test do not reach the next.
struct Pads : ::testing::Test, puzzletest::PuzzleScene {};

TEST_F(Pads, EveryClassOfBothTablesIsRegisteredUnderItsName) {
    int pads = 0, cues = 0;
    for (const auto& type : rt.registry().types()) {
        // Classes are told apart by their summary text, so rewording a summary changes these
        // counts even if no class was added or removed.
        if (type->summary == "target pad") ++pads;
        if (type->summary == "door cue") ++cues;
    }
    EXPECT_EQ(pads, 120);
    EXPECT_EQ(cues, 23);
    // Objects get their components by these exact strings, so the odd spellings are part of the
    // lookup and correcting one would break it.
    for (const char* name : {"box1targget", "triiggerrbox2", "trigger1", "triggerboox", "tthregerbox1", "trigger2sricle"})
        EXPECT_NE(rt.registry().find(name), nullptr) << name;
}

// A matching shape opens the door and raises the flags; its exit undoes exactly that.
struct EnterLeaveCase {
    const char* pad;
    const char* tag;
    const char* parameter;
    // May be empty: box2 on tthregerbox1 moves its door without raising a flag. One tag may also
    // raise several, as box1 on triggerbox1 does for two cue classes.
    std::vector<Flag*> flags;  // flags the tag raises
    // Flags that must stay down while the shape is on the pad, which catches a tag wired to a
    // neighbouring entry.
    std::vector<Flag*> untouched;
};

TEST_F(Pads, MatchingShapeDrivesItsParameterAndFlags) {
    const EnterLeaveCase cases[] = {
        {"box1targget", "box2", "open2", {&game::box1targget::m_open2}, {&game::box1targget::m_open}},
        {"triggertrangel", "sricle1", "open2", {&game::triggertrangel::open2},
         {&game::triggertrangel::open, &game::triggertrangel::open3}},
        {"triggerbox", "box1", "open3", {&game::triggerbox::open3}, {}},
        {"trrrigeerstar2", "star2", "open5", {&game::trrrigeerstar2::open5}, {&game::trrrigeerstar2::open4}},
        {"triggerbox1", "box1", "open", {&game::door1level2::yes1, &game::door2level2::yes1},
         {&game::door1level2::yes2, &game::door2level2::yes2}},
        {"donattrigger", "donat1", "open", {&game::wallsoundlevel2::yes1}, {&game::level2prison::yes1}},
        {"tthregerbox1", "box2", "open2", {}, {&game::thregerbox1::open4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pad) + " " + c.tag);
        // The cases share one scene, and some could share flags; the reset lets each start with
        // everything down whatever the case before it left.
        engine::resetClassValues();
        auto& p = pad(c.pad);
        auto& s = shape(c.tag);
        frame();
        enter(p, s);
        EXPECT_TRUE(param(p, c.parameter));
        for (Flag* f : c.flags) EXPECT_TRUE(*f);
        for (Flag* f : c.untouched) EXPECT_FALSE(*f);
        leave(p, s);
        EXPECT_FALSE(param(p, c.parameter));
        for (Flag* f : c.flags) EXPECT_FALSE(*f);
    }
}

TEST_F(Pads, OtherTagsChangeNothing) {
    auto& p = pad("triggerbbox2");  // "box2" -> open2, "box1" -> open
    frame();
    // Tags must match whole and in the same case: "Box1" is not "box1", and a longer tag that
    // begins like a known one does not count.
    for (const char* tag : {"Player", "laser", "laser2", "laser3", "trangle2level3", "box3", "Box1", "donat1", "Untagged"}) {
        auto& s = shape(tag);
        enter(p, s);
        EXPECT_FALSE(game::triggerbbox2::open) << tag;
        EXPECT_FALSE(game::triggerbbox2::open2) << tag;
        EXPECT_FALSE(param(p, "open")) << tag;
        leave(p, s);
    }
    // Reading a parameter that was never set also gives false, so the checks above cannot tell an
    // untouched animator from one written with false. This one can: neither enter nor leave wrote
    // anything.
    EXPECT_FALSE(p.find<engine::Animator>()->hasParameter("open"));
}

// Without an animator the flag stays down as well, so such a pad cannot contribute to a cue's
// combination either.
TEST_F(Pads, PadWithoutAnimationControllerIgnoresEveryShape) {
    auto& p = pad("triggerstar", /*withAnimator=*/false);
    frame();
    enter(p, shape("star1"));
    EXPECT_FALSE(game::triggerstar::open);
}

TEST_F(Pads, InstancesShareFlagsButDriveTheirOwnControllers) {
    auto& a = pad("triggerstar");
    auto& b = pad("triggerstar");
    auto& other = pad("triggerstar1");  // a flag of the same name on another class
    frame();
    auto& star = shape("star1");
    enter(a, star);
    EXPECT_TRUE(game::triggerstar::open);
    EXPECT_TRUE(param(a, "open"));
    EXPECT_FALSE(param(b, "open"));
    EXPECT_FALSE(game::triggerstar1::open);
    EXPECT_FALSE(param(other, "open"));
    leave(b, star);  // leaving the other instance lowers the shared flag
    EXPECT_FALSE(game::triggerstar::open);
    // Nothing left pad a, so its own door stays open even though the flag it shares with b is
    // down.
    EXPECT_TRUE(param(a, "open"));
}

// Two shapes with the same tag are on the pad and the first one leaves. Flag and parameter drop to
// false at once although the second is still there, because an exit writes false without counting
// what remains.
TEST_F(Pads, PadsCountNothing) {
    auto& p = pad("triggerbbox");
    frame();
    auto& first = shape("box1");
    auto& second = shape("box1");
    enter(p, first);
    enter(p, second);
    leave(p, first);
    EXPECT_FALSE(game::triggerbbox::open);
    EXPECT_FALSE(param(p, "open"));
}

// Several tags share one flag and one parameter here. Each entry writes true whatever the value
// was before, which is how the second star can raise a flag that was lowered in between.
TEST_F(Pads, FourStarsOnOneFlag) {
    auto& p = pad("triiggerrbox2");
    frame();
    auto& s1 = shape("star1");
    auto& s3 = shape("star3");
    enter(p, s1);
    EXPECT_TRUE(game::triiggerrbox2::open);
    game::triiggerrbox2::open = false;  // as a door cue lowers it
    enter(p, s3);                       // a second star raises it again
    EXPECT_TRUE(game::triiggerrbox2::open);
    leave(p, s1);  // any star's exit lowers it and closes the door, the other still inside
    EXPECT_FALSE(game::triiggerrbox2::open);
    EXPECT_FALSE(param(p, "open"));
}

// Lowering the flag does not close the door; the parameter waits for the exit, which writes false
// to both, whether or not the flag is already down.
TEST_F(Pads, ExitWritesFalseAfterTheCueLoweredTheFlag) {
    auto& p = pad("triggerboxx1");
    frame();
    auto& b = shape("box2");
    enter(p, b);
    game::triggerboxx1::open3 = false;
    EXPECT_TRUE(param(p, "open3"));  // the door stays open while the shape stays
    leave(p, b);
    EXPECT_FALSE(param(p, "open3"));
    EXPECT_FALSE(game::triggerboxx1::open3);
}

}  // namespace
