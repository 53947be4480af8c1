// A level in miniature, loaded from scene files with the real character and controls
// prefabs, played through the real input path: a finger on the on-screen joystick.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scenefile/scene_files.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"
#include "player/orbit_inputs.h"
#include "tests/player/player_fixture.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWalkScene = R"({
  "scene": "Walk",
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -6],
      "components": [ { "type": "Camera" } ] },
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [80, 1, 80] },
                      { "type": "MeshRenderer", "mesh": "box", "color": "#88aa77" } ] },
    { "prefab": "prefabs/controls.json", "name": "Controls" },
    { "prefab": "prefabs/character.json", "position": [0, 0.05, 0],
      "components": [ { "type": "thirdpirsolinputlevel4", "LeftJoystick": "/Controls/Joystick",
                        "Button": "/Controls/Pose1", "Button2": "/Controls/Pose2",
                        "TouchField": "/Controls/TouchField" } ] }
  ]
})";

// Walls for the character to walk into at a slant: a long wall square to world z, and a
// post whose end stands across the way. The camera's orbit (level 4's member at angle 0)
// makes "forward" the world direction (-1, 0, -1).
constexpr const char* kWallScene = R"({
  "scene": "Walls",
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -6],
      "components": [ { "type": "Camera" } ] },
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [80, 1, 80] } ] },
    { "name": "Wall", "position": [0, 1.5, -3],
      "components": [ { "type": "BoxCollider", "size": [40, 3, 0.4] } ] },
    { "prefab": "prefabs/controls.json", "name": "Controls" },
    { "prefab": "prefabs/character.json", "position": [0, 0.05, 0],
      "components": [ { "type": "thirdpirsolinputlevel4", "LeftJoystick": "/Controls/Joystick",
                        "Button": "/Controls/Pose1", "Button2": "/Controls/Pose2",
                        "TouchField": "/Controls/TouchField" } ] }
  ]
})";

// A door in a wall square to that forward, its opening 1 wide and 0.3 off the walking
// line, so the capsule (radius 0.35) catches the frame's edge on the way through.
constexpr const char* kDoorScene = R"({
  "scene": "Door",
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -6],
      "components": [ { "type": "Camera" } ] },
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [80, 1, 80] } ] },
    { "name": "FrameA", "position": [-0.141, 1.5, -4.101], "rotation": [0, 45, 0],
      "components": [ { "type": "BoxCollider", "size": [4, 3, 0.4] } ] },
    { "name": "FrameB", "position": [-3.677, 1.5, -0.566], "rotation": [0, 45, 0],
      "components": [ { "type": "BoxCollider", "size": [4, 3, 0.4] } ] },
    { "prefab": "prefabs/controls.json", "name": "Controls" },
    { "prefab": "prefabs/character.json", "position": [0, 0.05, 0],
      "components": [ { "type": "thirdpirsolinputlevel4", "LeftJoystick": "/Controls/Joystick",
                        "Button": "/Controls/Pose1", "Button2": "/Controls/Pose2",
                        "TouchField": "/Controls/TouchField" } ] }
  ]
})";

struct WalkScene : playertest::PlayerScene {
    testsupport::ScratchDir contentScratch{"walk-content"};
    fs::path content = contentScratch.path();
    virtual const char* sceneText() const { return kWalkScene; }

    void SetUp() override {
        PLAYER_REQUIRE_PHYSICS();
        PLAYER_REQUIRE_ANIMATION();
        PLAYER_REQUIRE_UI();
        PLAYER_REQUIRE_MODULE("engine/scenefile/scenefile_stub.cpp");
        // The real prefabs and controllers beside a scene list of our own.
        const fs::path real = fs::path(playertest::sourceDir()) / "content";
        fs::create_directories(content / "scenes");
        for (const char* dir : {"prefabs", "controllers", "sprites", "sounds"})
            if (fs::exists(real / dir)) fs::copy(real / dir, content / dir, fs::copy_options::recursive);
        std::ofstream(content / "scenes.json") << R"({ "scenes": ["scenes/walk.json"] })";
        std::ofstream(content / "scenes" / "walk.json") << sceneText();
        rt.setSceneSource(engine::makeSceneSource(rt, content.string()));
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow(0, error)) << error;
        scene = rt.scene();
    }
};

TEST_F(WalkScene, JoystickHeldForwardWalksTowardTheCameraForwardAndReleaseStops) {
    engine::Object* player = scene->findPath("Player");
    engine::Object* stick = scene->findPath("Controls/Joystick");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(stick, nullptr);
    auto* animator = player->find<engine::Animator>();
    auto* body = player->find<engine::RigidBody>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(body, nullptr);

    rt.runUntil([] { return false; }, 30);  // settle on the floor
    const glm::vec3 start = player->worldPosition();
    const engine::ScreenRect r = stick->find<engine::UiRect>()->screenRect(rt.screenSize());
    const glm::vec2 centre = r.center();
    const float radius = std::min(r.size().x, r.size().y) * 0.5f;

    // A finger goes down on the joystick and pushes it straight up (forward) to the rim.
    rt.frame(1.0f / 60, {engine::InputEvent::down(0, centre)});
    rt.frame(1.0f / 60, {engine::InputEvent::move(0, centre + glm::vec2(0, radius))});
    rt.runUntil([] { return false; }, 180);

    const engine::Object* cam = &scene->mainCamera()->object();
    glm::vec3 camForward = cam->forward();
    camForward.y = 0;
    const float camYaw = glm::degrees(std::atan2(camForward.x, camForward.z));
    EXPECT_NEAR(playertest::yawDegrees(*player), camYaw, 5.0f) << "turned toward the camera's flattened forward";
    const glm::vec3 walked = player->worldPosition() - start;
    EXPECT_GT(glm::length(glm::vec2(walked.x, walked.z)), 4.0f) << "walked several units";
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(walked.x, walked.z)), glm::normalize(glm::vec2(camForward.x, camForward.z))),
              0.9f);
    EXPECT_NEAR(animator->getFloat("Forward"), 1.0f, 0.1f);
    EXPECT_NEAR(player->worldPosition().y, 0.0f, 0.1f) << "on the floor, not through it";
    // The camera stayed on its circle around the walking character.
    const glm::vec3 camOffset = cam->worldPosition() - player->worldPosition();
    EXPECT_NEAR(camOffset.y, 4.0f, 0.05f);

    // The finger lifts: the character comes to rest.
    rt.frame(1.0f / 60, {engine::InputEvent::up(0, centre + glm::vec2(0, radius))});
    rt.runUntil([] { return false; }, 90);
    const glm::vec3 restAt = player->worldPosition();
    rt.runUntil([] { return false; }, 30);
    const glm::vec3 v = body->velocity();
    EXPECT_LT(glm::length(glm::vec2(v.x, v.z)), 0.1f);
    EXPECT_LT(glm::length(player->worldPosition() - restAt), 0.05f);
    EXPECT_NEAR(animator->getFloat("Forward"), 0.0f, 0.05f);
}

struct WallScene : WalkScene {
    const char* sceneText() const override { return kWallScene; }
    /// Holds the joystick fully forward for `frames` frames.
    void walkForward(int frames) {
        engine::Object* stick = scene->findPath("Controls/Joystick");
        ASSERT_NE(stick, nullptr);
        rt.runUntil([] { return false; }, 30);
        const engine::ScreenRect r = stick->find<engine::UiRect>()->screenRect(rt.screenSize());
        const glm::vec2 centre = r.center();
        const float radius = std::min(r.size().x, r.size().y) * 0.5f;
        rt.frame(1.0f / 60, {engine::InputEvent::down(0, centre)});
        rt.frame(1.0f / 60, {engine::InputEvent::move(0, centre + glm::vec2(0, radius))});
        rt.runUntil([] { return false; }, frames);
    }
};
struct DoorScene : WallScene {
    const char* sceneText() const override { return kDoorScene; }
};

// Walking through a door a little off its middle: the frame's edge turns the character
// aside into the opening instead of holding it.
TEST_F(DoorScene, WalkCatchingADoorFrameSlidesThroughTheOpening) {
    walkForward(300);
    const glm::vec3 at = scene->findPath("Player")->worldPosition();
    const glm::vec3 forward = glm::normalize(glm::vec3(-1, 0, -1));
    EXPECT_GT(glm::dot(at, forward), 4.0f) << "through the door, which stands 3 ahead";
}

// Walking at 45 degrees into a long wall: the character slides along it instead of
// sticking where it first touched (its capsule has no friction; the floor's does not hold
// it either, as root motion sets its speed every frame).
TEST_F(WallScene, SlantedWalkIntoAWallSlidesAlongIt) {
    engine::Object* player = scene->findPath("Player");
    ASSERT_NE(player, nullptr);
    // Well past the touch: the character meets the wall at about x = -2.2.
    walkForward(300);
    const glm::vec3 at = player->worldPosition();
    EXPECT_GT(at.z, -3.0f + 0.2f) << "not through the wall";
    EXPECT_LT(at.x, -7.5f) << "slid along the wall at nearly its walking speed";
}

}  // namespace
