// Fixtures for the scene file tests: small component classes registered under their own
// names, and a temporary content folder that a test fills with the files it needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "tests/support/scratch_dir.h"

namespace scenetest {

using namespace engine;

class Mover : public Component {
public:
    float speed = 2.0f;
};

class FastMover : public Mover {
public:
    bool turbo = false;
};

class Lamp : public Component {
public:
    Color32 tint{1, 2, 3, 4};
};

enum class Size : std::uint8_t { Small, Medium, Large };

/// Every kind of field a file can set.
class Probe : public Component {
public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "default";
    glm::vec2 offset{0.0f};
    glm::vec3 point{0.0f};
    Color32 tint{255, 255, 255, 255};
    Size size = Size::Medium;
    std::uint8_t guard = 0xAB;  // sits after `size`: a wide write into the enum would change it
    Ref<Object> target;
    Ref<Mover> mover;
    std::vector<int> numbers;
    std::vector<Ref<Object>> targets;
    std::vector<Ref<Mover>> movers;
    std::string hidden = "private";  // not registered: files cannot set it
};

/// Stands in for the engine classes whose fields name content files.
class ClipPlayer : public Component {
public:
    std::string clip;
};

class ControllerUser : public Component {
public:
    std::string controller;
};

inline void registerTestComponents(ComponentRegistry& r) {
    r.add<Mover>("Mover").field("speed", &Mover::speed);
    r.add<FastMover>("FastMover").field("speed", &FastMover::speed).field("turbo", &FastMover::turbo);
    r.add<Lamp>("Lamp").field("tint", &Lamp::tint);
    r.add<Probe>("Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("point", &Probe::point)
        .field("tint", &Probe::tint)
        .field("size", &Probe::size)
        .field("target", &Probe::target)
        .field("mover", &Probe::mover)
        .field("numbers", &Probe::numbers)
        .field("targets", &Probe::targets)
        .field("movers", &Probe::movers);
    r.add<ClipPlayer>("AudioSource").field("clip", &ClipPlayer::clip);
    r.add<ControllerUser>("Animator").field("controller", &ControllerUser::controller);
}

/// A content folder of its own for one test.
class ContentDir {
public:
    std::string dir() const { return scratch_.str(); }
    void write(const std::string& rel, const std::string& text) const {
        auto p = scratch_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    testsupport::ScratchDir scratch_{"scenefile"};
};

/// A runtime with the test classes, a content folder, and a scene to load into.
class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() : rt(content.dir() + "/data") {
        registerTestComponents(rt.registry());
        rt.log().capture();
    }

    /// Loads `file` into a fresh scene; the errors, empty when it loaded.
    std::vector<SceneError> load(const std::string& file) {
        scene = std::make_unique<Scene>(rt, "test");
        return loadSceneFile(rt, content.dir(), file, *scene);
    }
    Object* find(const std::string& path) const { return scene ? scene->findPath(path) : nullptr; }
    static std::string joined(const std::vector<SceneError>& errors) {
        std::string out;
        for (auto& e : errors) out += e.text() + "\n";
        return out;
    }

    ContentDir content;
    Runtime rt;
    std::unique_ptr<Scene> scene;
};

}  // namespace scenetest
