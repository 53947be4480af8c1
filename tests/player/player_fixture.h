// Small scenes for the player tests: a runtime with the engine and the player classes, a
// main camera, a character object, and a guard for tests that need engine modules that
// may still be placeholders.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "player/register.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"
#include "tests/support/scratch_dir.h"

namespace playertest {

inline std::string sourceDir() {
    const char* s = std::getenv("SHAPES_SOURCE_DIR");
    return s ? s : ".";
}

/// The placeholder file of an engine module that has not landed yet, or "" when it has.
inline std::string placeholder(const char* relative) {
    std::string p = sourceDir() + "/" + relative;
    return std::filesystem::exists(p) ? relative : "";
}

#define PLAYER_REQUIRE_MODULE(file)                                                       \
    do {                                                                                   \
        if (std::string ph = ::playertest::placeholder(file); !ph.empty())                \
            GTEST_SKIP() << "needs the real engine module; still a placeholder: " << ph;  \
    } while (0)

#define PLAYER_REQUIRE_PHYSICS() PLAYER_REQUIRE_MODULE("engine/physics/physics_stub.cpp")
#define PLAYER_REQUIRE_ANIMATION() PLAYER_REQUIRE_MODULE("engine/anim/animator_stub.cpp")
#define PLAYER_REQUIRE_UI() PLAYER_REQUIRE_MODULE("engine/ui/ui_stub.cpp")

constexpr float kFrame = 0.02f;  // one physics step per frame keeps the arithmetic simple

struct PlayerScene : ::testing::Test {
    testsupport::ScratchDir scratch{"player"};
    engine::Runtime rt{scratch.str()};
    engine::Scene* scene = nullptr;

    PlayerScene() {
        rt.log().capture();
        engine::installEngine(rt);
        game::registerPlayerComponents(rt.registry());
        scene = &rt.newScene("player-test");
    }

    engine::Object& camera(glm::vec3 position, glm::vec3 lookAt) {
        auto& o = scene->createObject("Main Camera");
        o.setTag("MainCamera");
        o.setWorldPosition(position);
        o.setWorldRotation(engine::lookRotation(lookAt - position));
        o.add<engine::Camera>();
        return o;
    }

    /// A floor whose top is at y = 0.
    engine::Object& floor(glm::vec3 size = {40, 1, 40}, glm::vec3 top = {0, 0, 0}) {
        auto& o = scene->createObject("Floor");
        o.setWorldPosition(top - glm::vec3(0, size.y * 0.5f, 0));
        o.add<engine::BoxCollider>().size = size;
        return o;
    }

    struct Character {
        engine::Object* object;
        engine::RigidBody* body;
        engine::CapsuleCollider* capsule;
        engine::Animator* animator;
        game::ThirdPersonUserControl* control;
        game::ThirdPersonCharacter* character;
    };

    /// The character as the prefab builds it, without the figure.
    Character character(glm::vec3 feet = {0, 0, 0}, const std::string& controller = "") {
        auto& o = scene->createObject("Player");
        o.setTag("Player");
        o.setWorldPosition(feet);
        auto& body = o.add<engine::RigidBody>();
        body.mass = 5.0f;
        body.angularDrag = 0.0f;
        body.neverSleep = true;
        auto& capsule = o.add<engine::CapsuleCollider>();
        capsule.height = 1.8f;
        capsule.radius = 0.35f;
        capsule.center = {0, 0.9f, 0};
        capsule.markDirty();
        auto& animator = o.add<engine::Animator>();
        animator.controller = controller;
        auto& control = o.add<game::ThirdPersonUserControl>();
        auto& ch = o.add<game::ThirdPersonCharacter>();
        ch.m_JumpPower = 6.0f;
        ch.m_GroundCheckDistance = 0.3f;
        return {&o, &body, &capsule, &animator, &control, &ch};
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};

/// Yaw of an object's forward in degrees: 0 along +z, +90 along +x.
inline float yawDegrees(const engine::Object& o) {
    glm::vec3 f = o.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace playertest
