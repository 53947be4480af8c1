/*
 * Drives hazard zones through timed kill sequences and checks each stage. An entry by the
 * character raises the zone's yes and dieplayer3::no; the steps that follow add the frame time to
 * timeLeft, raise dieplayer3::m_die, move the character once past 1.6 s, and past 1.7 s lower the
 * flags and take a heart. The flags and healthplayer::health are shared by the zones, so
 * overlapping sequences affect one another. Tests usually run one frame before the entry, because
 * an idle step sets the timer to zero.
 */
#include "hazards/zone_classes.h"
#include "tests/hazards/hazard_fixture.h"

namespace {

using game::dieplayer3;
using game::healthplayer;

struct KillSequence : ::testing::Test, hazardtest::HazardLevel {
    // This level has no healthplayer component to set the count on activation, so it is set here.
    // The HazardLevel base, whose constructor resets class values, is already built by then.
    KillSequence() { healthplayer::health = 3; }
};

TEST_F(KillSequence, CourseOfOneSequence) {
    auto& z = zone("aanimee");
    frame();  // activation and one idle step
    EXPECT_EQ(z.timeLeft, 0.0f);

    enter(z, *body);
    EXPECT_EQ(sounds(z), 1);
    EXPECT_TRUE(z.yes);
    EXPECT_TRUE(dieplayer3::no);   // die panel at entry
    EXPECT_FALSE(dieplayer3::m_die);  // death pose from the next step

    frame();
    EXPECT_TRUE(dieplayer3::m_die);
    EXPECT_FLOAT_EQ(z.timeLeft, 0.1f);

    // Jumps close to the threshold: 1.5f + 0.1f gives exactly 1.6f, which the assertion confirms
    // first, so the check after it proves that the comparison is strict.
    z.timeLeft = 1.5f;
    frame(0.1f);
    ASSERT_EQ(z.timeLeft, 1.6f);
    EXPECT_FALSE(atRespawn()) << "exactly 1.6 s does not move";

    frame(0.05f);  // 1.65
    EXPECT_TRUE(atRespawn());
    walkAway();
    frame(0.03f);  // 1.68: moved again
    EXPECT_TRUE(atRespawn());
    EXPECT_TRUE(z.yes);
    EXPECT_EQ(healthplayer::health, 3);

    walkAway();
    frame(0.05f);  // 1.73: the last move, then the end
    EXPECT_TRUE(atRespawn());
    EXPECT_FALSE(z.yes);
    EXPECT_FALSE(dieplayer3::no);
    EXPECT_FALSE(dieplayer3::m_die);
    EXPECT_EQ(healthplayer::health, 2);
    EXPECT_GT(z.timeLeft, 1.7f);  // kept until the next step

    frame();
    EXPECT_EQ(z.timeLeft, 0.0f);
    EXPECT_EQ(healthplayer::health, 2);
}

TEST_F(KillSequence, SecondEntryOnlyReplaysTheSound) {
    auto& z = zone("triggerdie");
    frame();
    enter(z, *body);
    frame();
    frame();
    // The timer is compared before and after the second entry, with no frame between, to show that
    // the entry does not restart a running sequence.
    float timer = z.timeLeft;
    enter(z, *body);
    EXPECT_EQ(sounds(z), 2);
    EXPECT_EQ(z.timeLeft, timer);
    EXPECT_TRUE(z.yes);
}

TEST_F(KillSequence, OtherTagsAreHarmless) {
    auto& z = zone("anime");
    frame();
    // The character's tag is "Player", so the lower-case "player" also shows that the comparison
    // is case-sensitive.
    for (const char* tag : {"player", "box1", "laser", "Untagged"}) enter(z, block(tag));
    EXPECT_EQ(sounds(z), 0);
    EXPECT_FALSE(z.yes);
    EXPECT_FALSE(dieplayer3::no);
}

TEST_F(KillSequence, TwoZonesTakeTwoHeartsAndTheFirstToEndLowersTheSharedFlags) {
    // The step order matters in the frame where the first sequence ends: this zone raises m_die,
    // then the ending zone lowers it. In the opposite order the pose would be up again at the end
    // of that frame.
    auto& second = zone("animee");  // made first, so it steps first in each frame
    auto& first = zone("anime1");
    frame();
    enter(first, *body);
    frame(0.25f);
    frame(0.25f);
    enter(second, *body);
    for (int i = 0; i < 5; ++i) frame(0.25f);  // first passes 1.7 s, second at 1.25 s
    EXPECT_FALSE(first.yes);
    EXPECT_TRUE(second.yes);
    EXPECT_FALSE(dieplayer3::no);
    EXPECT_FALSE(dieplayer3::m_die);
    EXPECT_EQ(healthplayer::health, 2);
    // The panel flag is raised only on entry, while the pose flag is raised in each running step,
    // so only the pose comes back.
    frame(0.25f);  // the other raises the pose again, not the panel
    EXPECT_TRUE(dieplayer3::m_die);
    EXPECT_FALSE(dieplayer3::no);
    frame(0.25f);
    EXPECT_FALSE(second.yes);
    EXPECT_EQ(healthplayer::health, 1);
}

TEST_F(KillSequence, TimeScaleZeroFreezesTheSequence) {
    auto& z = zone("ianame");
    frame();
    enter(z, *body);
    frame();
    float timer = z.timeLeft;
    rt.time().scale = 0.0f;
    // 50 frames of 0.1 s would be 5 s at normal speed, far beyond the end of a sequence; at scale
    // zero the timer must not move at all.
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(z.timeLeft, timer);
    EXPECT_TRUE(z.yes);
    EXPECT_EQ(healthplayer::health, 3);
    rt.time().scale = 1.0f;
}

TEST_F(KillSequence, EntryBeforeTheNextStepAfterTheEndEndsAtOnce) {
    auto& z = zone("inaami");
    frame();
    enter(z, *body);
    for (int i = 0; i < 7; ++i) frame(0.25f);  // ends in the 7th step, at 1.75 s
    ASSERT_FALSE(z.yes);
    ASSERT_GT(z.timeLeft, 1.7f);
    walkAway();
    // No idle step has run since the end, so timeLeft is still 1.75. The next frame makes it 1.85,
    // past both thresholds, and the new sequence moves the character, ends and takes a second
    // heart in a single step: 3, 2, 1.
    enter(z, *body);
    frame();
    EXPECT_TRUE(atRespawn());
    EXPECT_FALSE(z.yes);
    EXPECT_EQ(healthplayer::health, 1);
}

TEST_F(KillSequence, SequenceStartingBeforeTheFirstStepStartsFromTheInitialTimer) {
    auto& z = zone("annnimme");
    // A new zone's timer holds 0.1, and only an idle step clears it. With yes set before any step
    // the sequence counts on from there: 0.1 + 0.05 = 0.15.
    EXPECT_EQ(z.timeLeft, 0.1f);
    z.yes = true;  // as a scene may set it
    frame(0.05f);
    EXPECT_FLOAT_EQ(z.timeLeft, 0.15f);
}

TEST_F(KillSequence, MissingReferencesSkipTheMoveButNotTheHeart) {
    auto& z = zone("dieee");
    // Only the zone loses its reference; the fixture's own respawn object stays, so atRespawn()
    // can still be asked.
    z.respownpoint = nullptr;
    z.object().find<engine::AudioSource>()->setEnabled(false);
    frame();
    enter(z, *body);
    for (int i = 0; i < 18; ++i) frame();
    EXPECT_FALSE(atRespawn());
    EXPECT_EQ(healthplayer::health, 2);
}

// --- laser-guarded zones ------------------------------------------------------------------

struct LaserZone : KillSequence {};

TEST_F(LaserZone, BlockInsideMakesTheZoneHarmless) {
    auto& z = zone<game::LaserGuardedZone>("aienameielaser");  // "laser", "laser2"
    frame();
    enter(z, block("laser2"));
    // The flag can is raised by a block with one of the class's tags, and while it is up an entry
    // by the character starts nothing, not even the sound.
    EXPECT_TRUE(z.can);
    enter(z, *body);
    EXPECT_EQ(sounds(z), 0);
    EXPECT_FALSE(z.yes);
    EXPECT_FALSE(dieplayer3::no);
}

TEST_F(LaserZone, BlockEnteringARunningSequenceStopsTheMovesNotTheHeart) {
    auto& z = zone<game::LaserGuardedZone>("anim");
    engine::Object& lazer = scene->createObject("LaserBlock");
    engine::Object& origin = scene->createObject("LaserOrigin");
    origin.setWorldPosition({3, 0, 3});
    z.placelazer = &lazer;
    z.originplace = &origin;
    frame();
    enter(z, *body);
    frame();
    auto& b = block("laser");
    enter(z, b);
    // With the frame before the block came in, this makes 18 frames or 1.8 s, so the sequence runs
    // to its end. The guard holds back both moves, the character's and the laser block's, but not
    // the loss of the heart.
    for (int i = 0; i < 17; ++i) frame();
    EXPECT_FALSE(z.yes);
    EXPECT_EQ(healthplayer::health, 2);
    EXPECT_FALSE(atRespawn());
    EXPECT_EQ(lazer.worldPosition(), glm::vec3(0.0f));

    // Without a block the move puts the character back and the block at its origin.
    leave(z, b);
    enter(z, *body);
    for (int i = 0; i < 18; ++i) frame();
    EXPECT_TRUE(atRespawn());
    EXPECT_EQ(lazer.worldPosition(), origin.worldPosition());
}

TEST_F(LaserZone, OnlyTheClassBlockTagsCountAndBlocksAreNotCounted) {
    auto& z = zone<game::LaserGuardedZone>("dielesar");  // "laser", "laser2"
    frame();
    auto& other = block("laser3");
    enter(z, other);
    EXPECT_FALSE(z.can);
    auto& a = block("laser");
    auto& b = block("laser2");
    enter(z, a);
    enter(z, b);
    // The guard is a flag and not a count, unlike PracticeZone's blocksInside: the leave of
    // "laser" clears it although "laser2" is still inside.
    z.can = true;
    leave(z, other);  // not one of its tags
    EXPECT_TRUE(z.can);
    leave(z, a);  // one of two leaves: no longer guarded
    EXPECT_FALSE(z.can);
    enter(z, *body);
    EXPECT_TRUE(z.yes);
    EXPECT_EQ(sounds(z), 1);
}

TEST_F(LaserZone, EveryClassHasItsBlockTags) {
    struct Case {
        const char* cls;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {"aennameilaser", {"laser", "laser2", "laser3"}},
        {"animmmmelaser", {"laser", "laser2", "laser3"}},
        {"anamaelaser", {"laser", "laser2"}},
        {"laseranime12", {"laser"}},
    };
    for (const auto& c : cases) {
        auto& z = zone<game::LaserGuardedZone>(c.cls);
        // The tags are compared as a list, so their order counts as well.
        std::vector<std::string> got(z.blockTags().begin(), z.blockTags().end());
        EXPECT_EQ(got, c.tags) << c.cls;
    }
    int hazards = 0, guarded = 0;
    for (const auto& t : rt.registry().types()) {
        hazards += t->summary == "hazard zone";
        guarded += t->summary == "laser-guarded hazard zone";
    }
    // Both totals cover the whole registry; a zone class added or removed under either summary
    // needs its number changed here.
    EXPECT_EQ(hazards, 20);
    EXPECT_EQ(guarded, 16);
}

}  // namespace
