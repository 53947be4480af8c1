// The character prefab after a long fall into a hazard zone: the zone moves it back to its
// respawn point on a floor, and it must be able to walk away from there. Built from the
// real prefabs (character, hazard zone) with the whole game installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "engine/scenefile/scene_files.h"
#include "hazards/health.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// A floor around the respawn point; the zone hangs over a pit 20 units below the start and
// is deep enough that the character is still falling fast when it is sent back.
const char* kLevel = R"({
  "scene": "long fall",
  "objects": [
    { "name": "Floor", "position": [0, -0.5, -10], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Respawn", "position": [0, 0.05, -10] },
    { "prefab": "prefabs/character.json", "name": "Player", "position": [0, 20, 10] },
    { "prefab": "prefabs/hazard-zone.json", "name": "Chasm", "position": [0, -100, 10], "scale": [3, 100, 3],
      "components": [ { "type": "aanimee", "player": "/Player", "respownpoint": "/Respawn" } ] }
  ]
})";

struct RespawnScene : ::testing::Test {
    testsupport::ScratchDir scratch{"respawn-scene"};
    fs::path content = scratch / "content";
    engine::Runtime rt{(scratch / "data").string()};

    void SetUp() override {
        engine::resetClassValues();
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
        fs::create_directories(content / "scenes");
        for (const char* dir : {"prefabs", "controllers", "sounds", "sprites"})
            fs::create_directory_symlink(fs::path(src) / "content" / dir, content / dir);
        std::ofstream(content / "scenes" / "fall.json") << kLevel;
        app::installGame(rt);
        rt.log().capture();
    }
    void TearDown() override { engine::resetClassValues(); }
};

TEST_F(RespawnScene, AfterALongFallIntoAHazardTheCharacterWalksAwayFromTheRespawnPoint) {
    auto& scene = rt.newScene("long fall");
    auto errors = engine::loadSceneFile(rt, content.string(), "scenes/fall.json", scene);
    for (auto& e : errors) ADD_FAILURE() << e.text();
    ASSERT_TRUE(errors.empty());
    engine::Object& player = *scene.findPath("Player");
    auto& body = *player.find<engine::RigidBody>();
    auto& character = *player.find<game::ThirdPersonCharacter>();
    auto& control = *player.find<game::ThirdPersonUserControl>();
    const float dt = 1.0f / 60.0f;

    // Fall 20 units into the zone, then on until it has taken its heart (the moves back
    // to the respawn point come just before).
    int frames = 0;
    for (; !game::dieplayer3::no && frames < 600; ++frames) rt.frame(dt);
    ASSERT_TRUE(game::dieplayer3::no) << "the character never entered the zone";
    const int before = game::healthplayer::health;
    for (frames = 0; game::healthplayer::health == before && frames < 200; ++frames) rt.frame(dt);
    ASSERT_EQ(game::healthplayer::health, before - 1);
    EXPECT_NEAR(player.worldPosition().z, -10.0f, 0.01f) << "moved back to the respawn point";

    rt.runUntil([] { return false; }, 30, dt);  // the landing settles
    EXPECT_TRUE(character.m_IsGrounded) << "resting on the floor, vertical speed " << body.velocity().y;
    EXPECT_NEAR(player.worldPosition().y, 0.0f, 0.05f) << "standing on the floor, not in it";

    // Walk forward for two seconds: it leaves the respawn point on the floor.
    control.Vinput = 1.0f;
    rt.runUntil([] { return false; }, 120, dt);
    const glm::vec3 p = player.worldPosition();
    EXPECT_GT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(0, -10)), 1.5f) << "stuck at the respawn point";
    EXPECT_TRUE(character.m_IsGrounded);
}

}  // namespace
