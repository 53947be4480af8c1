// Small scenes for animation tests: a runtime with only the animation module, objects made
// in C++, controllers written to a temporary folder or taken from content/controllers.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/anim/anim_module.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/runtime.h"

namespace animtest {

class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() : rt(::testing::TempDir() + "anim-data") {
        rt.log().capture();
        engine::registerAnimationComponents(rt.registry());
        rt.addModule(engine::makeAnimationModule());
        scene = &rt.newScene("anim");
    }
    ~AnimFixture() override { engine::clearControllerCache(); }

    engine::Object& make(const std::string& name, engine::Object* parent = nullptr) {
        return scene->createObject(name, parent);
    }

    /// An object with an Animator running `controller` (a path relative to content/ or absolute).
    engine::Animator& animated(engine::Object& o, const std::string& controller) {
        auto& a = o.add<engine::Animator>();
        a.controller = controller;
        return a;
    }

    /// Writes a controller file into the temporary folder and returns its absolute path.
    std::string writeController(const std::string& name, const std::string& text) {
        // Tests run in parallel processes: a file name of this process alone, so two tests
        // writing different controllers under one name never read each other's.
        std::string path = ::testing::TempDir() + "anim-" + std::to_string(::getpid()) + "-" + name + ".json";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// Runs frames of `dt` for `seconds` of game time.
    void run(float seconds, float dt = 1.0f / 60.0f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) rt.frame(dt);
    }

    int errors() const {
        int n = 0;
        for (auto& l : const_cast<engine::Runtime&>(rt).log().captured())
            if (l.level == engine::LogLevel::Error) ++n;
        return n;
    }

    engine::Runtime rt;
    engine::Scene* scene = nullptr;
};

}  // namespace animtest
