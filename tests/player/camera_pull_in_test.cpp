// The camera never ends inside or behind a wall: walls and doors between the character and
// the wanted camera spot pull the camera in along that line, while the character, the
// shapes and trigger volumes never do, and the pulled-in camera keeps its heading.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "player/camera_pull_in.h"
#include "player/orbit_inputs.h"
#include "tests/player/player_fixture.h"

namespace {

struct Box {
    glm::vec3 centre, size;
    bool contains(glm::vec3 p, float margin) const {
        const glm::vec3 d = glm::abs(p - centre) - (size * 0.5f + glm::vec3(margin));
        return d.x < 0 && d.y < 0 && d.z < 0;
    }
};

struct PullIn : playertest::PlayerScene {
    engine::Object* cam = nullptr;
    engine::Object* player = nullptr;

    PullIn() {
        floor();
        cam = &camera({0, 10, -10}, {0, 0, 0});
        player = &scene->createObject("Player");
    }
    engine::Object& box(const char* name, const Box& b) {
        auto& o = scene->createObject(name);
        o.setWorldPosition(b.centre);
        o.add<engine::BoxCollider>().size = b.size;
        return o;
    }
    float heading(glm::vec3 from, glm::vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }
};

// ThirdPersonInput at angle 0 wants the camera at (6, 10, 8) from the character at the origin.
TEST_F(PullIn, OnlySolidGeometryOnTheWayPullsTheCameraIn) {
    PLAYER_REQUIRE_PHYSICS();
    const game::OrbitRow& row = game::ThirdPersonInput::row;
    const glm::vec3 wanted(6, 10, 8);
    const Box across{{3, 6, 4}, {8, 12, 0.5f}};  // a tall wall halfway out, square to the line's heading
    struct Case {
        const char* name;
        const char* kind;  // "static", "kinematic", "dynamic", "trigger"
        bool pulls;
    };
    const Case cases[] = {
        {"a wall", "static", true},
        {"a door (moved by code)", "kinematic", true},
        {"a shape lying there", "dynamic", false},
        {"a trigger volume", "trigger", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = box(c.name, across);
        const std::string kind = c.kind;
        if (kind == "trigger") o.find<engine::BoxCollider>()->isTrigger = true;
        if (kind == "kinematic" || kind == "dynamic") {
            auto& body = o.add<engine::RigidBody>();
            body.isKinematic = kind == "kinematic";
            body.useGravity = false;
        }
        rt.frame(playertest::kFrame);  // the box's body joins the world
        ASSERT_TRUE(game::placeOrbitCamera(*player, row, 0.0f));
        const glm::vec3 at = cam->worldPosition();
        if (c.pulls) {
            EXPECT_LT(glm::length(at), glm::length(wanted) - 1.0f) << "pulled in";
            EXPECT_FALSE(across.contains(at, game::kCameraPullInRadius - 0.01f)) << "clear of the wall";
            EXPECT_LT(at.z, across.centre.z) << "on the character's side";
            EXPECT_NEAR(heading(at, glm::vec3(0)), heading(wanted, glm::vec3(0)), 1e-3f) << "same heading";
            EXPECT_NEAR(glm::length(cam->forward() - glm::normalize(glm::vec3(0, row.lookAtHeight, 0) - at)), 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(glm::length(at - wanted), 0.0f, 1e-3f);
        }
        scene->destroy(o);
        rt.frame(playertest::kFrame);
    }
}

// A closed yard whose walls stand well inside the orbit: however the camera is turned, by
// the drag through the frame loop, it stays in the yard and out of every wall.
TEST_F(PullIn, CameraNeverEndsInsideOrBehindTheWallsOfAYardAtAnyAngle) {
    PLAYER_REQUIRE_PHYSICS();
    const Box walls[] = {
        {{0, 6, 4.25f}, {9, 12, 0.5f}},
        {{0, 6, -4.25f}, {9, 12, 0.5f}},
        {{4.25f, 6, 0}, {0.5f, 12, 9}},
        {{-4.25f, 6, 0}, {0.5f, 12, 9}},
        {{0, 12.25f, 0}, {9, 0.5f, 9}},  // a roof: the camera may not rise through it either
    };
    for (const Box& w : walls) box("Wall", w);
    auto& o = player->add<game::mainmenucontrol>();  // turns by its step every frame
    o.CameraAngleSpeed = 7.0f;
    for (int i = 0; i < 60; ++i) {
        rt.frame(playertest::kFrame);
        SCOPED_TRACE(o.CameraAngle);
        const glm::vec3 at = cam->worldPosition();
        for (const Box& w : walls) EXPECT_FALSE(w.contains(at, game::kCameraPullInRadius - 0.01f));
        EXPECT_TRUE((Box{{0, 6, 0}, {8, 12, 8}}).contains(at, 0.0f)) << "inside the yard";
    }
}

}  // namespace
