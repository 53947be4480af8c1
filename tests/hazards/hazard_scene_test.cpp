// The kill sequence in a level made of the real content: the character prefab with
// dieplayer3, a hazard-zone prefab with its zone class, the health HUD prefab. The
// character is put into the zone and the physics world reports the entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "engine/anim/animator.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "hazards/hazard_zone.h"
#include "hazards/health.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const char* kLevel = R"({
  "scene": "hazard walk",
  "objects": [
    { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
    { "name": "Respawn", "position": [0, 0, -6] },
    { "prefab": "prefabs/character.json", "name": "Player", "position": [0, 0, -6],
      "components": [ { "type": "dieplayer3", "paneldie": "/Health/PanelDie" } ] },
    { "prefab": "prefabs/hazard-zone.json", "name": "Lava", "position": [0, 0, 6],
      "components": [ { "type": "aanimee", "player": "/Player", "respownpoint": "/Respawn" } ] },
    { "prefab": "prefabs/hazard-zone.json", "name": "Lava2", "position": [10, 0, 6],
      "components": [ { "type": "triggerdie", "player": "/Player", "respownpoint": "/Respawn" } ] },
    { "prefab": "prefabs/hud-health.json", "name": "Health" }
  ]
})";

struct HazardScene : ::testing::Test {
    testsupport::ScratchDir scratch{"hazard-scene"};
    fs::path content = scratch / "content";
    engine::Runtime rt{(scratch / "data").string()};

    void SetUp() override {
        engine::resetClassValues();
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
        fs::create_directories(content / "scenes");
        for (const char* dir : {"prefabs", "controllers", "sounds", "sprites"})
            fs::create_directory_symlink(fs::path(src) / "content" / dir, content / dir);
        std::ofstream(content / "scenes" / "hazard.json") << kLevel;
        app::installGame(rt);
    }
    void TearDown() override {
        engine::resetClassValues();
    }
    // Loads the level anew, as Retry does: the old scene and its zones go.
    void load() {
        auto& scene = rt.newScene("hazard walk");
        auto errors = engine::loadSceneFile(rt, content.string(), "scenes/hazard.json", scene);
        for (auto& e : errors) ADD_FAILURE() << e.text();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60.0f);
    }
    // Puts the character into the zone object at `path`; false when no entry is reported.
    bool walkInto(const char* path) {
        engine::Object& zone = find(path);
        glm::vec3 p = zone.worldPosition();
        find("Player").setWorldPosition({p.x, 0.05f, p.z});
        auto* kill = zone.find<game::HazardZone>();
        for (int i = 0; i < 30 && kill; ++i) {
            rt.frame(1.0f / 60.0f);
            if (kill->yes) return true;
        }
        return false;
    }
    engine::Object& find(const char* path) {
        engine::Object* o = rt.scene()->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

TEST_F(HazardScene, CharacterInTheZoneDiesRespawnsAndLosesAHeart) {
    if (!rt.registry().find("BoxCollider")) GTEST_SKIP() << "the physics components are not registered in this build";
    auto& scene = rt.newScene("hazard walk");
    auto errors = engine::loadSceneFile(rt, content.string(), "scenes/hazard.json", scene);
    for (auto& e : errors) ADD_FAILURE() << e.text();
    ASSERT_TRUE(errors.empty());
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) rt.frame(dt);
    EXPECT_EQ(game::healthplayer::health, 3);
    auto& player = find("Player");
    auto& panel = find("Health/PanelDie");
    auto& heart3 = find("Health/Heart3");
    EXPECT_FALSE(panel.activeSelf());

    player.setWorldPosition({0, 0.05f, 6});
    int frames = 0;
    while (!game::dieplayer3::no && frames < 30) {
        rt.frame(dt);
        ++frames;
    }
    if (!game::dieplayer3::no) GTEST_SKIP() << "trigger volumes report no entries: the physics world is not in this build";

    rt.frame(dt);
    rt.frame(dt);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(player.find<engine::Animator>()->getBool("die"));

    // 1.6 s after the entry the character stands at the respawn point.
    for (float t = 2 * dt; t < 1.62f; t += dt) rt.frame(dt);
    glm::vec3 p = player.worldPosition();
    EXPECT_NEAR(p.x, 0.0f, 0.2f);
    EXPECT_NEAR(p.z, -6.0f, 0.2f);
    EXPECT_TRUE(heart3.activeSelf());

    // After 1.7 s one heart is gone and the panel and pose are over.
    for (int i = 0; i < 10; ++i) rt.frame(dt);
    EXPECT_EQ(game::healthplayer::health, 2);
    EXPECT_FALSE(heart3.activeSelf());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(player.find<engine::Animator>()->getBool("die"));
}

// A load in the middle of a kill sequence (paused, then Retry; or Retry from the game-over
// panel while a second zone's sequence still runs) starts the level alive: no die panel,
// no death pose, three hearts, and nothing of the old sequences goes on in the new scene.
TEST_F(HazardScene, ALoadDuringAKillSequenceStartsTheLevelAlive) {
    if (!rt.registry().find("BoxCollider")) GTEST_SKIP() << "the physics components are not registered in this build";
    struct Case {
        const char* name;
        bool pausedAtRetry;     // the pause menu stopped time during the sequence
        bool secondZoneRunning;  // a second zone's sequence runs on at game over
    };
    for (const Case& c : {Case{"paused, then Retry", true, false}, Case{"game over, then Retry", false, true}}) {
        SCOPED_TRACE(c.name);
        engine::resetClassValues();
        rt.time().scale = 1.0f;
        load();
        frames(10);
        if (c.secondZoneRunning) game::healthplayer::health = 1;
        if (!walkInto("Lava")) GTEST_SKIP() << "trigger volumes report no entries: the physics world is not in this build";
        if (c.pausedAtRetry) {
            frames(30);
            rt.time().scale = 0.0f;  // pause()
            frames(30);
            rt.time().scale = 1.0f;  // Retry: Loadlevel, then resume()
        } else {
            frames(30);
            ASSERT_TRUE(walkInto("Lava2"));
            frames(80);  // the first sequence ends: no hearts left
            ASSERT_TRUE(find("Health/GameOver").activeSelf());
        }
        ASSERT_TRUE(game::dieplayer3::m_die) << "the old scene ends while a sequence runs";

        load();
        frames(3 * 60);  // longer than any sequence
        EXPECT_FALSE(game::dieplayer3::no);
        EXPECT_FALSE(game::dieplayer3::m_die);
        EXPECT_FALSE(find("Health/PanelDie").activeSelf());
        EXPECT_FALSE(find("Player").find<engine::Animator>()->getBool("die"));
        EXPECT_EQ(game::healthplayer::health, 3);
        EXPECT_FALSE(find("Health/GameOver").activeSelf());
    }
}

}  // namespace
