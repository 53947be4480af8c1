// A small scene builder for the physics tests: a runtime with the physics module, and
// helpers that make the objects a case needs (floor, boxes, spheres, triggers).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/scratch_dir.h"

namespace phystest {

/// Records the enter and leave events of its object's trigger as "+name" / "-name".
struct TriggerLog : engine::Component {
    std::vector<std::string> events;
    void onEnter(engine::Collider& c) override { events.push_back("+" + c.object().name()); }
    void onLeave(engine::Collider& c) override { events.push_back("-" + c.object().name()); }
};

struct PhysicsTest : ::testing::Test {
    testsupport::ScratchDir scratch{"physics"};
    engine::Runtime rt{scratch.str()};
    engine::Scene* scene = nullptr;

    PhysicsTest() {
        engine::physicsSettings() = engine::PhysicsSettings{};
        rt.log().capture();
        rt.addModule(engine::makePhysicsModule());
        scene = &rt.newScene("physics");
    }
    ~PhysicsTest() override { engine::physicsSettings() = engine::PhysicsSettings{}; }

    engine::Object& make(const std::string& name, glm::vec3 pos, engine::Object* parent = nullptr) {
        auto& o = scene->createObject(name, parent);
        o.setWorldPosition(pos);
        return o;
    }
    /// A static box with its top face at y = 0 (or `top`).
    engine::BoxCollider& floor(float top = 0.0f, float half = 20.0f) {
        auto& o = make("floor", {0, top - 0.5f, 0});
        auto& b = o.add<engine::BoxCollider>();
        b.size = glm::vec3(2 * half, 1, 2 * half);
        return b;
    }
    engine::RigidBody& box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f)) {
        auto& o = make(name, pos);
        o.add<engine::BoxCollider>().size = size;
        return o.add<engine::RigidBody>();
    }
    engine::RigidBody& sphere(const std::string& name, glm::vec3 pos, float radius = 0.5f) {
        auto& o = make(name, pos);
        o.add<engine::SphereCollider>().radius = radius;
        return o.add<engine::RigidBody>();
    }
    /// A static trigger box with a TriggerLog.
    TriggerLog& trigger(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(2.0f)) {
        auto& o = make(name, pos);
        auto& b = o.add<engine::BoxCollider>();
        b.size = size;
        b.isTrigger = true;
        return o.add<TriggerLog>();
    }
    engine::Collider& colliderOf(engine::Component& c) { return *c.object().find<engine::Collider>(); }

    /// Runs frames of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.frame(rt.time().physicsStep());
    }
};

}  // namespace phystest
