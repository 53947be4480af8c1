// Scene tests: a level built from the real prefabs (character, controls, shape), driven
// through touch events on the on-screen controls, as a player's fingers would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/autopilot.h"
#include "app/game_app.h"
#include "carry/carry_controller.h"
#include "engine/physics/collider.h"
#include "puzzle/pad_classes.h"
#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scenefile/scene_files.h"
#include "engine/ui/ui.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// A floor, a camera, the character with its orbit input, the controls under /HUD and one
// box with a pickupbox controller at `box`. A decoration made before the box shares its
// name, so the autopilot must tell the shape from the decoration.
std::string levelJson(glm::vec3 box, const std::string& more = "") {
    auto v = [](glm::vec3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    return R"({
  "scene": "Carry walk",
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -8], "rotation": [35, 0, 0],
      "components": [ { "type": "Camera" } ] },
    { "name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
      "components": [ { "type": "BoxCollider" } ] },
    { "name": "HUD", "children": [ { "prefab": "prefabs/controls.json", "name": "Controls" } ] },
    { "name": "Beacon", "position": [-6, 0, 6], "children": [ { "name": "Box1" } ] },
    { "prefab": "prefabs/character.json", "position": [0, 0, 0],
      "components": [ { "type": "ThirdPersonInput", "LeftJoystick": "/HUD/Controls/Joystick",
                        "Button": "/HUD/Controls/Pose1", "Button2": "/HUD/Controls/Pose2",
                        "TouchField": "/HUD/Controls/TouchField" } ] },
    { "prefab": "prefabs/shape-box.json", "name": "Box1", "tag": "box1", "position": )" +
           v(box) + R"(,
      "components": [ { "type": "pickupbox", "item": ".", "tempParent": "/Player/CarryParent",
                        "guide": "/Player/CarryParent/CarryPoint",
                        "Button3": "/HUD/Controls/Take", "Button4": "/HUD/Controls/Throw" } ] })" +
           more + R"(
  ]
})";
}

struct CarryLevel : ::testing::Test {
    testsupport::ScratchDir scratch{"carry-scene"};
    fs::path dir = scratch.path();
    engine::Runtime rt{(dir / "data").string()};
    engine::Object* box = nullptr;
    engine::Object* carryPoint = nullptr;

    /// Writes the level into a content folder beside the real prefabs and loads it.
    void load(glm::vec3 boxAt, const std::string& more = "") {
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        fs::path content = dir / "content";
        fs::create_directories(content / "scenes");
        for (const char* shared : {"prefabs", "controllers", "sounds", "sprites", "settings.json"})
            if (fs::exists(fs::path(src) / "content" / shared))
                fs::copy(fs::path(src) / "content" / shared, content / shared, fs::copy_options::recursive);
        std::ofstream(content / "scenes.json") << R"({ "scenes": ["scenes/carry-walk.json"] })";
        std::ofstream(content / "scenes" / "carry-walk.json") << levelJson(boxAt, more);

        engine::resetClassValues();
        rt.log().capture();
        app::installGame(rt);
        if (!rt.registry().find("RigidBody"))
            GTEST_SKIP() << "needs the physics components: engine/physics/physics_stub.cpp is still the placeholder "
                            "(no RigidBody or colliders for scene files)";
        rt.setSceneSource(engine::makeSceneSource(rt, content.string()));
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow(0, error)) << error;
        box = rt.scene()->findPath("Box1");
        carryPoint = rt.scene()->findPath("Player/CarryParent/CarryPoint");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(carryPoint, nullptr);
        frame();
    }
    void frame(const std::vector<engine::InputEvent>& events = {}) { rt.frame(1.0f / 60.0f, events); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void tap(const char* path) {
        auto* element = rt.scene()->findPath(path);
        ASSERT_NE(element, nullptr) << path;
        glm::vec2 at = element->find<engine::UiRect>()->screenRect(rt.screenSize()).center();
        frame({engine::InputEvent::down(3, at)});
        frame({engine::InputEvent::up(3, at)});
    }
    bool held() const { return box->parent() && box->parent()->name() == "CarryParent"; }
    bool physicsIsReal() {
        engine::RaycastHit hit;
        return engine::raycast(*rt.scene(), {0, 5, 0}, {0, -1, 0}, hit, 10.0f);
    }
};

TEST_F(CarryLevel, TapOnTakePicksUpTheBoxInReachAndThrowLetsItGo) {
    ASSERT_NO_FATAL_FAILURE(load({0, 0.4f, 2.0f}));
    if (IsSkipped()) return;  // 1.3 from the carry point; pickupbox reaches 2.5
    tap("HUD/Controls/Take");
    frames(3);
    ASSERT_TRUE(held()) << "the tap reached the take button and the box was taken";
    EXPECT_NEAR(glm::distance(box->worldPosition(), carryPoint->worldPosition()), 0.0f, 1e-4f);
    EXPECT_FALSE(box->find<engine::AudioSource>()->mute) << "the hum plays while the request stands";

    tap("HUD/Controls/Throw");
    frames(3);
    EXPECT_FALSE(held());
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_TRUE(box->find<engine::RigidBody>()->useGravity);
    EXPECT_EQ(rt.log().count("Trying to throw"), 1);
}

TEST_F(CarryLevel, WalkToTheBoxCarryItAndDropItOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(load({0, 0.4f, 6.0f}));
    if (IsSkipped()) return;
    if (!physicsIsReal())
        GTEST_SKIP() << "needs the physics world: engine/physics/physics_stub.cpp is still the placeholder "
                        "(rays hit nothing, bodies neither fall nor walk)";

    fs::path script = dir / "walk.json";
    std::ofstream(script) << R"({ "name": "carry walk", "steps": [
        {"walk": [0, 3.8], "within": 0.4}, {"take": "Box1"}, {"carryTo": [4, 4]},
        {"throw": "Box1"}, {"wait": 2} ] })";
    std::string error;
    auto pilot = app::Autopilot::load(script.string(), error);
    ASSERT_TRUE(pilot) << error;

    float worstOffset = 0.0f;
    glm::vec3 heldFrom{0.0f};
    bool wasHeld = false;
    float carriedDistance = 0.0f;
    for (int i = 0; i < 60 * 60 && !pilot->finished(); ++i) {
        std::vector<engine::InputEvent> events;
        pilot->beforeFrame(rt, events);
        frame(events);
        pilot->afterFrame(rt);
        if (held()) {
            if (!wasHeld) heldFrom = box->worldPosition();
            worstOffset = std::max(worstOffset, glm::distance(box->worldPosition(), carryPoint->worldPosition()));
            carriedDistance = glm::distance(box->worldPosition(), heldFrom);
        }
        wasHeld = held();
    }
    std::string journal;
    for (const auto& line : pilot->journal()) journal += line + "\n";
    ASSERT_TRUE(pilot->succeeded()) << journal;
    EXPECT_LT(worstOffset, 1e-3f) << "the box rides at the carry point";
    EXPECT_GT(carriedDistance, 3.0f) << "the box travelled with the character";
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_NEAR(box->worldPosition().y, 0.4f, 0.1f) << "resting on the floor";
    EXPECT_LT(glm::length(box->find<engine::RigidBody>()->velocity()), 0.2f);
    EXPECT_EQ(rt.log().count("Trying to throw"), 1);
}

// The character walks the carried box into an obstacle with a box pad right behind it and
// keeps pushing, then throws: the box must stay on the near side and the pad never get it.
struct Obstacle {
    const char* name;
    const char* objects;  // scene objects: something solid at z 2.75..3.25
};
const Obstacle kObstacles[] = {
    {"wall", R"(,
    { "name": "Wall", "position": [0, 1.5, 3], "scale": [6, 3, 0.5], "components": [ { "type": "BoxCollider" } ] })"},
    // The closed door of a pad (of a class no box opens) placed elsewhere.
    {"door", R"(,
    { "prefab": "prefabs/pad-door.json", "name": "Gate", "position": [10, 0, 0],
      "place": { "Door": { "position": [-10, 1.5, 3], "scale": [6, 3, 0.5] } },
      "components": [ { "type": "triggerstar" } ] })"},
};

struct CarryIntoObstacle : CarryLevel, ::testing::WithParamInterface<Obstacle> {};

TEST_P(CarryIntoObstacle, ABoxPressedAgainstItStaysOnTheNearSideAndThePadBehindNeverGetsIt) {
    // A 0.5-thick obstacle; the target pad's own door is put far away.
    const std::string target = R"(,
    { "prefab": "prefabs/pad-door.json", "name": "Target", "position": [0, 0, 4.2],
      "place": { "Door": { "position": [0, 1.5, 30] } }, "components": [ { "type": "triggerbox" } ] })";
    ASSERT_NO_FATAL_FAILURE(load({0, 0.4f, 2.0f}, std::string(GetParam().objects) + target));
    if (IsSkipped()) return;
    if (!physicsIsReal()) GTEST_SKIP() << "needs the physics world";
    auto* pad = rt.scene()->findPath("Target");
    ASSERT_NE(pad, nullptr);

    tap("HUD/Controls/Take");
    frames(3);
    ASSERT_TRUE(held());
    // The joystick pushed to its rim for three seconds, the way that walks toward +z from
    // where the camera looks (move = v * flattened camera forward + h * camera right).
    const engine::Object& cam = rt.scene()->mainCamera()->object();
    const glm::vec3 f = glm::normalize(glm::vec3(cam.forward().x, 0, cam.forward().z)), rgt = cam.right();
    const float det = f.x * rgt.z - f.z * rgt.x;  // solve v * f + h * rgt = (0, 0, 1) on x and z
    const glm::vec2 push = glm::normalize(glm::vec2(f.x / det, -rgt.x / det));  // (h, v)
    auto* stick = rt.scene()->findPath("HUD/Controls/Joystick");
    const engine::ScreenRect r = stick->find<engine::UiRect>()->screenRect(rt.screenSize());
    frame({engine::InputEvent::down(0, r.center())});
    frame({engine::InputEvent::move(0, r.center() + push * (r.size().y * 0.5f))});
    engine::Object* player = rt.scene()->findPath("Player");
    float farthest = 0.0f, shoved = 0.0f;
    for (int i = 0; i < 180; ++i) {
        frame();
        farthest = std::max(farthest, box->worldPosition().z + 0.4f);
        shoved = std::max(shoved, std::abs(player->worldPosition().x));
    }
    frame({engine::InputEvent::up(0, r.center())});
    EXPECT_LT(farthest, 2.76f) << "the box's front went into the obstacle";
    EXPECT_GT(player->worldPosition().z, 1.0f) << "the character walked up to it";
    EXPECT_LT(shoved, 0.1f) << "the box held against the obstacle shoved its holder aside";

    const glm::vec3 letGo = box->worldPosition();
    tap("HUD/Controls/Throw");
    frames(120);
    EXPECT_FALSE(held());
    EXPECT_LT(glm::distance(glm::vec2(letGo.x, letGo.z), glm::vec2(box->worldPosition().x, box->worldPosition().z)), 0.5f)
        << "the box was shot out of the character instead of dropping where it was";
    EXPECT_LT(box->worldPosition().z, 2.75f) << "thrown on the near side";
    EXPECT_EQ(pad->find<engine::BoxCollider>()->occupantCount(), 0);
    EXPECT_FALSE(game::triggerbox::open3) << "the pad behind got the box";
}

INSTANTIATE_TEST_SUITE_P(WallAndClosedDoor, CarryIntoObstacle, ::testing::ValuesIn(kObstacles),
                         [](const auto& test) { return std::string(test.param.name); });

// The platform prefab's vertical ride with the character standing on its deck: the ledge
// makes the deck's object the character's parent, and the deck also pushes it. The rider
// must stay on the deck, neither hopping off it nor sinking into it, all the way up and
// down: the deck's eased ride goes from rest to 2.4 units/s at the prefab's own playback
// speed, and half of that at half speed.
struct RideSpeed : CarryLevel, ::testing::WithParamInterface<float> {};

TEST_P(RideSpeed, TheCharacterRidesTheLiftWithoutHopping) {
    // Deck top flush with the floor at the character's feet; the box is out of the way.
    ASSERT_NO_FATAL_FAILURE(load({8, 0.4f, 8}, R"(,
    { "prefab": "prefabs/platform.json", "name": "Lift", "position": [0, -0.4, 0] })"));
    if (IsSkipped()) return;
    if (!physicsIsReal()) GTEST_SKIP() << "needs the physics world";
    engine::Object& player = *rt.scene()->findPath("Player");
    engine::Object& deck = *rt.scene()->findPath("Lift/Deck");
    auto& lift = *rt.scene()->findPath("Lift")->find<engine::Animator>();
    lift.speed = GetParam();
    frames(30);
    ASSERT_EQ(player.parent(), &deck) << "the ledge attached the character";

    auto ride = [&](const char* trigger, float seconds) {
        lift.setTrigger(trigger);
        float worst = 0.0f;
        for (int i = 0; i < int(seconds * 60); ++i) {
            frame();
            const float deckTop = deck.worldPosition().y + 0.2f;
            worst = std::max(worst, std::abs(player.worldPosition().y - deckTop));
        }
        return worst;
    };
    const float up = ride("open", 3.5f / GetParam() + 0.5f);
    EXPECT_NEAR(deck.worldPosition().y, 4.0f - 0.2f, 0.01f) << "at the top";
    EXPECT_LE(up, 0.05f) << "going up";
    const float down = ride("close", 3.5f / GetParam() + 0.5f);
    EXPECT_NEAR(deck.worldPosition().y, -0.2f, 0.01f) << "at the bottom";
    EXPECT_LE(down, 0.05f) << "going down";
}

INSTANTIATE_TEST_SUITE_P(PlaybackSpeeds, RideSpeed, ::testing::Values(0.5f, 1.0f),
                         [](const auto& test) { return "x" + std::to_string(int(test.param * 10)); });

// Level 1 as shipped: box 1 is carried when the player pauses and taps Retry with a finger
// still on TAKE. The level the load brings must start with every carry class free, so box 1
// can be taken again.
TEST(RetryWithAFingerOnTake, TheNewLevelStartsWithEveryCarryClassFree) {
    const char* src = std::getenv("SHAPES_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    testsupport::ScratchDir scratch{"carry-retry"};
    engine::Runtime rt{(scratch / "data").string()};
    engine::resetClassValues();
    rt.log().capture();
    app::installGame(rt);
    if (!rt.registry().find("RigidBody")) GTEST_SKIP() << "needs the physics components";
    rt.setSceneSource(engine::makeSceneSource(rt, (fs::path(src) / "content").string()));
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow(1, error)) << error;
    auto frame = [&](std::vector<engine::InputEvent> events = {}) { rt.frame(1.0f / 60.0f, events); };
    auto centre = [&](const char* path) {
        engine::Object* o = rt.scene()->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->find<engine::UiRect>()->screenRect(rt.screenSize()).center() : glm::vec2(0.0f);
    };
    auto play = [&](const char* steps) {
        fs::path script = scratch / "steps.json";
        std::ofstream(script) << steps;
        std::string why;
        auto pilot = app::Autopilot::load(script.string(), why);
        ASSERT_TRUE(pilot) << why;
        for (int i = 0; i < 60 * 60 && !pilot->finished(); ++i) {
            std::vector<engine::InputEvent> events;
            pilot->beforeFrame(rt, events);
            frame(events);
            pilot->afterFrame(rt);
        }
        std::string journal;
        for (const auto& line : pilot->journal()) journal += line + "\n";
        ASSERT_TRUE(pilot->succeeded()) << journal;
    };
    frame();
    frame();
    ASSERT_NO_FATAL_FAILURE(play(R"({ "name": "take box 1", "steps": [
        {"walk": [-4.6, 0.6], "within": 0.5}, {"take": "Box1"}, {"wait": 0.3} ] })"));
    ASSERT_FALSE(game::beckupbox1::canHold) << "box 1 is held";

    // A finger goes down on TAKE and stays; another pauses and taps Retry.
    const glm::vec2 take = centre("HUD/Controls/Take");
    frame({engine::InputEvent::down(40, take)});
    for (const char* button : {"HUD/Pause/PauseButton", "HUD/Pause/Panel/Retry"}) {
        const glm::vec2 at = centre(button);
        frame({engine::InputEvent::down(41, at)});
        frame();
        frame({engine::InputEvent::up(41, at)});
        frame();
    }
    const engine::Scene* old = rt.scene();
    for (int i = 0; i < 600 && rt.scene() == old; ++i) frame();
    ASSERT_NE(rt.scene(), old) << "Retry loaded the level again";
    frame();
    frame();
#define CARRY_CLASS(Name, Reach)                  \
    EXPECT_TRUE(game::Name::canHold) << #Name;    \
    EXPECT_FALSE(game::Name::holder) << #Name;
#include "carry/carry_classes.inl"
#undef CARRY_CLASS
    frame({engine::InputEvent::up(40, take)});
    ASSERT_NO_FATAL_FAILURE(play(R"({ "name": "take box 1 again", "steps": [
        {"walk": [-4.6, 0.6], "within": 0.5}, {"take": "Box1"} ] })"));
}

}  // namespace
