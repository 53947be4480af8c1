// A small scene for pad and door cue tests: pads and cues made by class name through the
// registry (as a level file would), shapes as tagged colliders, and trigger events sent
// the way the physics module delivers them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "puzzle/register.h"
#include "tests/support/scratch_dir.h"

namespace puzzletest {

class PuzzleScene {
public:
    PuzzleScene() {
        engine::resetClassValues();
        game::registerPuzzleComponents(rt.registry());
        scene = &rt.newScene("puzzle");
    }
    ~PuzzleScene() { engine::resetClassValues(); }

    /// A pad object of class `cls` with an animation controller (unless `withAnimator` is false).
    engine::Object& pad(const std::string& cls, bool withAnimator = true) {
        auto& o = scene->createObject(cls + "#" + std::to_string(++count_));
        auto& box = o.add<engine::BoxCollider>();
        box.isTrigger = true;
        if (withAnimator) o.add<engine::Animator>();
        addByName(o, cls);
        return o;
    }
    /// A door cue object of class `cls`; returns its audio source (null without one).
    engine::AudioSource* cue(const std::string& cls, bool withAudio = true) {
        auto& o = scene->createObject(cls);
        engine::AudioSource* audio = withAudio ? &o.add<engine::AudioSource>() : nullptr;
        addByName(o, cls);
        return audio;
    }
    /// A shape (or any tagged object) with a collider.
    engine::Collider& shape(const std::string& tag) {
        auto& o = scene->createObject("shape-" + tag + "#" + std::to_string(++count_));
        o.setTag(tag);
        return o.add<engine::BoxCollider>();
    }

    void enter(engine::Object& padObject, engine::Collider& c) { scene->sendEnter(padObject, c); }
    void leave(engine::Object& padObject, engine::Collider& c) { scene->sendLeave(padObject, c); }
    void frame() { rt.frame(1.0f / 60.0f); }

    static bool param(engine::Object& padObject, const char* name) {
        return padObject.find<engine::Animator>()->getBool(name);
    }

    testsupport::ScratchDir scratch{"puzzle"};
    engine::Runtime rt{scratch.str()};
    engine::Scene* scene = nullptr;

private:
    void addByName(engine::Object& o, const std::string& cls) {
        const engine::ComponentType* type = rt.registry().find(cls);
        if (!type) {
            ADD_FAILURE() << "no registered class " << cls;
            return;
        }
        type->addTo(o);
    }
    int count_ = 0;
};

}  // namespace puzzletest
