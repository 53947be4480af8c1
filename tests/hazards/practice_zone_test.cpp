// The practice yard's zone: back to the respawn point at once, never a kill sequence or a
// lost heart; with a block tag, calm exactly while such a block is inside.
#include "hazards/practice_zone.h"
#include "tests/hazards/hazard_fixture.h"

namespace {

using game::dieplayer3;
using game::healthplayer;

struct PracticeZoneTest : ::testing::Test, hazardtest::HazardLevel {
    PracticeZoneTest() { healthplayer::health = 3; }
    game::PracticeZone& practice(const std::string& blockTag = "") {
        auto& z = zone<game::PracticeZone>("PracticeZone");
        z.blockTag = blockTag;
        frame();  // activation
        return z;
    }
};

TEST_F(PracticeZoneTest, TheCharacterIsPutBackAtOnceAndKeepsEveryHeart) {
    auto& z = practice();
    enter(z, *body);
    EXPECT_TRUE(atRespawn());
    EXPECT_EQ(sounds(z), 1);
    for (int i = 0; i < 30; ++i) frame();  // 3 s: longer than any kill sequence
    EXPECT_EQ(healthplayer::health, 3);
    EXPECT_FALSE(dieplayer3::no);
    EXPECT_FALSE(dieplayer3::m_die);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PracticeZoneTest, OtherObjectsAreIgnored) {
    auto& z = practice();
    for (const char* tag : {"box1", "laser", "Untagged"}) {
        enter(z, block(tag));
        EXPECT_FALSE(atRespawn()) << tag;
    }
    EXPECT_EQ(sounds(z), 0);
}

TEST_F(PracticeZoneTest, ABlockWithTheTagCalmsTheZoneUntilTheLastOneLeaves) {
    auto& z = practice("laser");
    engine::Collider& first = block("laser");
    engine::Collider& second = block("laser");
    engine::Collider& other = block("laser2");

    enter(z, other);
    enter(z, *body);
    EXPECT_TRUE(atRespawn()) << "a block of another tag does not calm it";
    walkAway();

    enter(z, first);
    enter(z, second);
    leave(z, second);
    enter(z, *body);
    EXPECT_FALSE(atRespawn()) << "one block is still inside";
    EXPECT_EQ(sounds(z), 1);

    leave(z, first);
    leave(z, first);  // a leave without an entry does not count below zero
    EXPECT_EQ(z.blocksInside, 0);
    enter(z, *body);
    EXPECT_TRUE(atRespawn());
    EXPECT_EQ(sounds(z), 2);
}

TEST_F(PracticeZoneTest, WithoutARespawnPointNothingMoves) {
    auto& z = practice();
    z.respownpoint = nullptr;
    enter(z, *body);
    EXPECT_FALSE(atRespawn());
    EXPECT_EQ(sounds(z), 1);
    EXPECT_EQ(healthplayer::health, 3);
}

}  // namespace
