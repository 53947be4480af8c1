// The user control and the locomotion component: camera-relative moves, the move request's
// turn and forward amounts, jumping, crouching and low headroom, the magnet parameters, the
// root-motion speed, and what happens when the camera or a component is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "engine/ui/ui.h"
#include "tests/player/player_fixture.h"

using playertest::kFrame;
using playertest::yawDegrees;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each axis is checked on its own, so a failure names the component that is off.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using Locomotion = playertest::PlayerScene;

TEST_F(Locomotion, MoveFollowsTheFlattenedCameraForwardAndItsRight) {
    auto& cam = camera({-6, 6, -6}, {0, 1, 0});
    auto c = character();
    // The control must run one frame before m_Cam holds the camera; the values below are read
    // after that.
    frames(1);
    ASSERT_EQ(c.control->m_Cam.get(), &cam);

    c.control->Vinput = 1.0f;
    frames(1);
    // The camera looks along (6, -5, 6). Dropping y and normalizing gives about (0.707, 0, 0.707),
    // so a steep camera doesn't slow the walk.
    const glm::vec3 flat = glm::normalize(glm::vec3(1, 0, 1));
    expectNear(c.control->m_CamForward, flat);
    expectNear(c.control->m_Move, flat);

    c.control->Vinput = 0.0f;
    c.control->Hinput = -1.0f;
    frames(1);
    // The camera has no roll, so its right vector is already horizontal and needs no flattening.
    expectNear(c.control->m_Move, -cam.right());

    // Pushed forward for a while, the character turns to the camera's flattened forward.
    c.control->Hinput = 0.0f;
    c.control->Vinput = 1.0f;
    // The turn per step shrinks with the angle still to go, so the heading closes in on 45 degrees
    // gradually. 60 frames are 1.2 seconds, and one degree of tolerance covers what is left.
    frames(60);
    EXPECT_NEAR(yawDegrees(*c.object), 45.0f, 1.0f);
    EXPECT_TRUE(rt.log().captured().empty());
}

TEST_F(Locomotion, WithoutMainCameraItWarnsOnceAndWalksAlongTheWorldAxes) {
    auto c = character();
    // The camera is looked for in this first frame, which is why the one created further down
    // makes no difference.
    frames(1);
    ASSERT_EQ(rt.log().captured().size(), 1u);
    const engine::LogLine& line = rt.log().captured()[0];
    EXPECT_EQ(line.level, engine::LogLevel::Warning);
    EXPECT_EQ(line.text,
              "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
              "for camera-relative controls.");
    EXPECT_EQ(line.context, "Player");

    camera({5, 3, 5}, {0, 0, 0});  // too late: the rest of the scene stays world-relative
    c.control->Hinput = 0.5f;
    c.control->Vinput = -1.0f;
    frames(1);
    // The vector is longer than 1 here: the control passes the input on uncut, and Move is what
    // limits the length.
    expectNear(c.control->m_Move, {0.5f, 0, -1});
    EXPECT_EQ(rt.log().captured().size(), 1u);
}

TEST_F(Locomotion, MoveRequestGivesTurnAndForwardAmountsAndTheTurnRate) {
    // Not grounded (no floor), facing +z; one Move per case, called as the physics step would.
    struct Case {
        const char* name;
        glm::vec3 move;
        float turn, forward, degreesPerStep;
    };
    // The turn speed blends from 180 to 360 degrees per second with the forward amount. On the
    // diagonal that amount is cos 45 = 0.707, giving about 307; times the turn amount 0.785 and
    // 0.02 s, one step turns about 4.83 degrees. Pulled back, the forward amount is -1 and the
    // blend stays at its 180 end instead of falling to 0.
    const float diagTurnSpeed = glm::mix(180.0f, 360.0f, std::sqrt(0.5f));
    const Case cases[] = {
        {"forward", {0, 0, 1}, 0.0f, 1.0f, 0.0f},
        {"diagonal (1, 1) is cut to length 1", {1, 0, 1}, kPi / 4, std::sqrt(0.5f), kPi / 4 * diagTurnSpeed * kFrame},
        {"pulled back: stationary turn speed", {0, 0, -1}, kPi, -1.0f, 180.0f * kPi * kFrame},
        {"no input", {0, 0, 0}, 0.0f, 0.0f, 0.0f},
        {"long sideways request", {-3, 0, 0}, -kPi / 2, 0.0f, -kPi / 2 * 180.0f * kFrame},
    };
    // Starting at height 50 with no floor keeps the character airborne for all the cases.
    auto c = character({0, 50, 0});
    frames(1);
    // With the control off, the calls below are the sole source of Move; otherwise its own request
    // would turn the character as well.
    c.control->setEnabled(false);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Turn and forward amounts are relative to the facing, and the previous Move has turned
        // the object, so each case starts again at +z.
        c.object->setWorldRotation(glm::quat(1, 0, 0, 0));
        c.character->Move(k.move, false, false);
        EXPECT_NEAR(c.character->m_TurnAmount, k.turn, 1e-5f);
        EXPECT_NEAR(c.character->m_ForwardAmount, k.forward, 1e-5f);
        EXPECT_NEAR(yawDegrees(*c.object), k.degreesPerStep, 1e-3f);
    }
}

TEST_F(Locomotion, MagnetFlagsSetTheirParametersAndChangeNoWalking) {
    auto a = character({0, 50, 0});
    auto b = character({10, 50, 0});
    frames(1);
    a.control->setEnabled(false);
    b.control->setEnabled(false);
    // Everything else about the two characters is equal, so any difference further down would come
    // from these flags.
    b.character->m_magnet = b.character->m_magnet2 = true;
    for (int i = 0; i < 5; ++i) {
        a.character->Move({0.3f, 0, 0.8f}, false, false);
        b.character->Move({0.3f, 0, 0.8f}, false, false);
    }
    EXPECT_TRUE(b.animator->getBool("magnet"));
    EXPECT_TRUE(b.animator->getBool("magnet2"));
    EXPECT_FALSE(a.animator->getBool("magnet"));
    // Both ran the same arithmetic on the same input, so exact equality is expected, with no
    // tolerance.
    EXPECT_EQ(yawDegrees(*a.object), yawDegrees(*b.object));
    EXPECT_EQ(a.character->m_ForwardAmount, b.character->m_ForwardAmount);
    EXPECT_EQ(a.animator->getFloat("Forward"), b.animator->getFloat("Forward"));
    EXPECT_EQ(a.animator->speed, b.animator->speed);
}

TEST_F(Locomotion, MissingComponentsEndTheirStepsWithoutStoppingTheRest) {
    // A character object without rigid body, capsule and animation controller.
    auto& o = scene->createObject("Player");
    auto& control = o.add<game::ThirdPersonUserControl>();
    auto& ch = o.add<game::ThirdPersonCharacter>();
    control.Hinput = 1.0f;
    frames(3);
    // Input +1 asks for world +x, as the scene has no camera; that is yaw +90, so even a partial
    // turn is positive.
    EXPECT_GT(yawDegrees(o), 0.0f) << "turning needs none of them";
    EXPECT_FALSE(ch.m_IsGrounded);

    // No character at all: the move is computed, the jump request stays latched.
    auto& lone = scene->createObject("Lone").add<game::ThirdPersonUserControl>();
    frames(1);
    lone.m_Jump = true;
    lone.Vinput = 1.0f;
    frames(1);
    expectNear(lone.m_Move, {0, 0, 1});
    // Handing the request to a character is what clears it, and there is none here.
    EXPECT_TRUE(lone.m_Jump);
}

TEST_F(Locomotion, JumpRequestLatchesUntilAPhysicsStepConsumesIt) {
    PLAYER_REQUIRE_UI();
    auto c = character({0, 50, 0});
    auto& button = scene->createObject("Jump");
    auto& r = button.add<engine::UiRect>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.position = {100, 100};
    r.scale = 1.0f;
    button.add<engine::VirtualButton>();
    // This frame is a whole physics step long, so little time is left over and the 0.005 s frame
    // that follows is too short to cause a step.
    frames(1);

    // Frames shorter than a physics step: the press comes in a frame without a step.
    rt.frame(0.005f, {engine::InputEvent::down(0, {100, 100})});
    ASSERT_EQ(rt.lastPhysicsSteps(), 0);
    EXPECT_TRUE(c.control->m_Jump);
    rt.frame(0.005f);
    EXPECT_TRUE(c.control->m_Jump) << "still latched while the button is held";
    while (rt.lastPhysicsSteps() == 0) rt.frame(0.005f);
    EXPECT_FALSE(c.control->m_Jump) << "consumed (refused: airborne)";
    rt.frame(0.02f);
    EXPECT_FALSE(c.control->m_Jump) << "holding is not pressing again";
}

struct Grounded : playertest::PlayerScene {
    // A skip raised in SetUp keeps the test body from running, so the tests below need no guard of
    // their own.
    void SetUp() override { PLAYER_REQUIRE_PHYSICS(); }
    // Lays a floor, then gives the character 30 frames (0.6 s) to come to rest. Call it once per
    // scene, since each call adds another floor. From a height of 40 the character is still
    // falling when it returns.
    Character settled(glm::vec3 feet = {0, 0, 0}, const std::string& controller = "") {
        floor();
        auto c = character(feet, controller);
        frames(30);
        return c;
    }
};

TEST_F(Grounded, JumpIsRefusedWhileCrouchingAirborneOrOutsideTheGroundedState) {
    struct Case {
        const char* name;
        glm::vec3 feet;
        bool crouchKey;
        bool controller;
        bool jumps;
    };
    // The state check needs both the real animator and the controller file. Without them just the
    // cases that use the controller are left out, and the last one still runs.
    const bool haveController = playertest::placeholder("engine/anim/animator_stub.cpp").empty() &&
                                std::filesystem::exists(playertest::sourceDir() + "/content/controllers/character.json");
    const Case cases[] = {
        {"grounded, state Grounded", {0, 0, 0}, false, true, true},
        {"crouching", {0, 0, 0}, true, true, false},
        {"airborne", {0, 40, 0}, false, true, false},
        {"state other than Grounded (no controller)", {0, 0, 0}, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.controller && !haveController) {
            std::printf("case '%s' left out: needs the character's animation controller\n", k.name);
            continue;
        }
        // floor() and character() build in whatever scene points to, so replacing it gives each
        // case its own floor and character.
        scene = &rt.newScene("jump");
        auto c = settled(k.feet, k.controller ? "controllers/character.json" : "");
        if (k.crouchKey) rt.frame(kFrame, {engine::InputEvent::keyDown('c')});
        // Confirms the starting state, so that a refusal is tested for its intended reason.
        EXPECT_EQ(c.character->m_IsGrounded, k.feet.y == 0.0f);
        c.control->m_Jump = true;
        frames(1);
        EXPECT_FALSE(c.control->m_Jump) << "consumed either way";
        if (k.jumps) {
            // The fixture sets m_JumpPower to 6; the tolerance leaves room for what the step
            // itself does to the speed.
            EXPECT_NEAR(c.body->velocity().y, 6.0f, 0.5f);
            EXPECT_FALSE(c.character->m_IsGrounded);
        } else {
            EXPECT_LT(c.body->velocity().y, 1.0f);
        }
        // The runtime outlives the scene, so the key is let go before the next case begins.
        if (k.crouchKey) rt.frame(kFrame, {engine::InputEvent::keyUp('c')});
    }
}

TEST_F(Grounded, CrouchKeyHalvesTheCapsuleAndLowCeilingHoldsItDown) {
    auto c = settled();
    ASSERT_TRUE(c.character->m_IsGrounded);
    ASSERT_FALSE(c.character->m_Crouching) << "the headroom probe must not see the character itself";

    rt.frame(kFrame, {engine::InputEvent::keyDown('c')});
    EXPECT_TRUE(c.animator->getBool("Crouch"));
    EXPECT_FLOAT_EQ(c.capsule->height, 0.9f);
    // The centre is halved along with the height, 0.9 to 0.45, which keeps the bottom of the
    // capsule at the feet.
    expectNear(c.capsule->center, {0, 0.45f, 0});
    frames(3);
    EXPECT_FLOAT_EQ(c.capsule->height, 0.9f) << "halved once, not again";

    // A ceiling lower than the standing capsule keeps the crouch after the key is let go.
    auto& ceiling = scene->createObject("Ceiling");
    // The slab spans y 1.3 to 1.5: above the crouched capsule (0.9) but below the standing one
    // (1.8). It is added after crouching so that it doesn't cut into the standing capsule.
    ceiling.setWorldPosition({0, 1.4f, 0});
    ceiling.add<engine::BoxCollider>().size = {4, 0.2f, 4};
    rt.frame(kFrame, {engine::InputEvent::keyUp('c')});
    EXPECT_TRUE(c.character->m_Crouching);
    EXPECT_FLOAT_EQ(c.capsule->height, 0.9f);

    // Out from under it: the capsule stands up again and "Crouch" clears.
    c.object->setWorldPosition({8, 0, 0});
    // At x = 8 the character is clear of the ceiling, which ends at x = 2, and still on the floor,
    // which reaches x = 20.
    frames(2);
    EXPECT_FALSE(c.animator->getBool("Crouch"));
    EXPECT_FLOAT_EQ(c.capsule->height, 1.8f);
    expectNear(c.capsule->center, {0, 0.9f, 0});
}

TEST_F(Grounded, LowCeilingSetsCrouchWithoutInputAndLeavingClearsIt) {
    auto& ceiling = scene->createObject("Ceiling");
    // The ceiling covers z 3 to 7 with its underside at 1.4, so the character settles at z = 0
    // outside it.
    ceiling.setWorldPosition({0, 1.5f, 5});
    ceiling.add<engine::BoxCollider>().size = {4, 0.2f, 4};
    auto c = settled();
    EXPECT_FALSE(c.animator->getBool("Crouch"));

    c.object->setWorldPosition({0, 0, 5});
    frames(1);
    EXPECT_TRUE(c.animator->getBool("Crouch"));
    EXPECT_FLOAT_EQ(c.capsule->height, 1.8f) << "held down, not resized";

    c.object->setWorldPosition({0, 0, 10});
    frames(1);
    EXPECT_FALSE(c.animator->getBool("Crouch"));
}

TEST_F(Grounded, RootMotionBecomesTheBodysHorizontalVelocity) {
    auto c = settled();
    ASSERT_TRUE(c.character->m_IsGrounded);
    c.character->m_MoveSpeedMultiplier = 2.0f;
    c.body->setVelocity({0, -0.5f, 0});
    c.animator->setDeltaPosition({0.01f, 0.3f, 0.02f});
    c.character->onRootMotion();  // the last frame's time: kFrame
    // Horizontal speed is delta times multiplier over frame time: 0.01 * 2 / 0.02 = 1 and 0.02 * 2
    // / 0.02 = 2. The vertical delta of 0.3 is dropped and the body keeps its -0.5.
    expectNear(c.body->velocity(), {1.0f, -0.5f, 2.0f}, 1e-3f);

    c.character->m_IsGrounded = false;
    c.animator->setDeltaPosition({0.5f, 0, 0});
    c.character->onRootMotion();
    SCOPED_TRACE("airborne keeps its own velocity");
    // Had the delta been applied in the air, x would have become 0.5 * 2 / 0.02 = 50.
    expectNear(c.body->velocity(), {1.0f, -0.5f, 2.0f}, 1e-3f);
}

TEST_F(Grounded, ACharacterRestingOnGroundIsNeverLeftAirborne) {
    // As after a hard landing: airborne, the short ray of a rise, vertical speed exactly 0,
    // feet on the floor. The next steps must find the ground.
    auto c = settled();
    c.character->m_IsGrounded = false;
    c.character->m_GroundCheckDistance = 0.01f;
    c.body->setVelocity({0, 0, 0});
    frames(3);
    EXPECT_TRUE(c.character->m_IsGrounded);
}

TEST_F(Grounded, AJumpUsesTheShortRayOnlyWhileItRises) {
    if (!std::filesystem::exists(playertest::sourceDir() + "/content/controllers/character.json"))
        GTEST_SKIP() << "needs the character's animation controller";
    auto c = settled({0, 0, 0}, "controllers/character.json");
    ASSERT_TRUE(c.character->m_IsGrounded);
    c.control->m_Jump = true;
    frames(1);
    ASSERT_FALSE(c.character->m_IsGrounded) << "jumped";
    float highest = 0.0f;
    bool shortWhileRising = true;
    int steps = 0;
    // The limit of 200 steps (4 s) makes a character that stays airborne fail the landing check
    // below instead of looping forever.
    for (; steps < 200 && !c.character->m_IsGrounded; ++steps) {
        frames(1);
        highest = std::max(highest, c.object->worldPosition().y);
        // Speeds up to 0.5 are left out, so the switch of ray length near the top of the jump
        // isn't pinned to an exact step.
        if (c.body->velocity().y > 0.5f && c.character->m_GroundCheckDistance != 0.01f) shortWhileRising = false;
    }
    EXPECT_TRUE(shortWhileRising);
    // At 6 m/s the first step lifts the feet about 0.12, still within a 0.3 ray; grounding there
    // would end the jump at once.
    EXPECT_GT(highest, 0.5f) << "the jump was not cut short";
    EXPECT_TRUE(c.character->m_IsGrounded) << "landed";
    EXPECT_FLOAT_EQ(c.character->m_GroundCheckDistance, 0.3f);
}

}  // namespace
