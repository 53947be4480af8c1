/*
 * Checks how the health HUD, the die panel and the death pose mirror class-wide values. A test
 * writes healthplayer::health or the dieplayer3 flags, runs a frame and reads which objects are
 * active. The first frame activates healthplayer, which sets the count to 3, so a test that needs
 * another count writes it after that frame.
 */
#include "carry/carry_controller.h"
#include "tests/hazards/hazard_fixture.h"

namespace {

using game::dieplayer3;
using game::healthplayer;

struct Health : ::testing::Test, hazardtest::HazardLevel {
    engine::Object* hearts[3] = {};
    engine::Object* gameover = nullptr;
    healthplayer* hp = nullptr;

    Health() {
        auto& hud = scene->createObject("Health");
        for (int i = 0; i < 3; ++i) hearts[i] = &scene->createObject("Heart" + std::to_string(i + 1), &hud);
        gameover = &scene->createObject("GameOver", &hud);
        hp = &hud.add<healthplayer>();
        hp->heart1 = hearts[0];
        hp->heart2 = hearts[1];
        hp->heart3 = hearts[2];
        hp->gameover = gameover;
    }
    int shown() const {
        int n = 0;
        for (auto* h : hearts) n += h->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(Health, ActivationStartsWithThreeHearts) {
    healthplayer::health = -4;  // whatever the previous level left
    for (auto* h : hearts) h->setActive(false);
    gameover->setActive(true);
    frame();
    EXPECT_EQ(healthplayer::health, 3);
    EXPECT_EQ(shown(), 3);
    EXPECT_FALSE(gameover->activeSelf());
}

TEST_F(Health, HeartsFollowTheCount) {
    struct Case {
        int count, hearts, countAfter;
        bool gameOver;
    };
    // A count above three is cut to 3 (7 becomes 3), but zero and negative counts are kept: -5
    // stays -5 and still shows game over.
    const Case cases[] = {
        {7, 3, 3, false}, {3, 3, 3, false}, {2, 2, 2, false}, {1, 1, 1, false},
        {0, 0, 0, true},  {-1, 0, -1, true}, {-5, 0, -5, true},
    };
    frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Hearts on and game over off before each case, so the expected picture has to come from
        // this step and not from the case before.
        gameover->setActive(false);
        for (auto* h : hearts) h->setActive(true);
        healthplayer::health = c.count;
        frame();
        EXPECT_EQ(shown(), c.hearts);
        EXPECT_EQ(gameover->activeSelf(), c.gameOver);
        EXPECT_EQ(healthplayer::health, c.countAfter);
    }
}

TEST_F(Health, GameOverResetsTheCarryStateEveryFrame) {
    frame();
    healthplayer::health = 1;
    game::pickupbox::canHold = false;
    game::pickupbox::holder = true;
    frame();
    EXPECT_FALSE(game::pickupbox::canHold);  // not while hearts are left

    healthplayer::health = -1;  // two sequences ended in one frame
    frame();
    EXPECT_TRUE(game::pickupbox::canHold);
    EXPECT_FALSE(game::pickupbox::holder);
    EXPECT_TRUE(gameover->activeSelf());
    game::pickupbox::holder = true;
    frame();
    EXPECT_FALSE(game::pickupbox::holder);
}

TEST_F(Health, TwoSequencesEndingInOneFrameShowGameOver) {
    auto& a = zone("anmieiei");
    auto& b = zone("annemiee");
    frame();
    healthplayer::health = 1;
    enter(a, *body);
    enter(b, *body);
    // 18 frames of 0.1 s make 1.8 s, past the 1.7 s at which a sequence ends. Each zone takes its
    // own heart, so the count goes from 1 to -1, and game over must not depend on seeing exactly
    // 0.
    for (int i = 0; i < 18; ++i) frame();
    EXPECT_EQ(healthplayer::health, -1);
    EXPECT_TRUE(gameover->activeSelf());
    EXPECT_EQ(shown(), 0);
}

TEST_F(Health, MissingHeartStopsTheStepWhereItIsNeeded) {
    hp->heart2 = nullptr;
    frame();
    // Hidden by hand, so its state afterwards tells only about the next step. That step hides the
    // first heart, stops at the missing second one, and so reaches neither the third heart, nor
    // game over, nor the carry reset.
    gameover->setActive(false);
    healthplayer::health = 0;
    game::pickupbox::canHold = false;
    frame();
    EXPECT_FALSE(hearts[0]->activeSelf());
    EXPECT_TRUE(hearts[2]->activeSelf());
    EXPECT_FALSE(gameover->activeSelf());
    EXPECT_FALSE(game::pickupbox::canHold);
}

TEST_F(Health, DiePanelAndPoseFollowTheFlagsEveryFrame) {
    frame();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(animator->getBool("die"));
    // The flag no drives the panel and m_die drives the animator's "die" value; they are lowered
    // one at a time below to show that neither affects the other.
    dieplayer3::no = true;
    dieplayer3::m_die = true;
    frame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(animator->getBool("die"));
    panel->setActive(false);  // something else hid it
    frame();
    EXPECT_TRUE(panel->activeSelf());
    dieplayer3::m_die = false;
    frame();
    EXPECT_FALSE(animator->getBool("die"));
    EXPECT_TRUE(panel->activeSelf());
    dieplayer3::no = false;
    frame();
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
