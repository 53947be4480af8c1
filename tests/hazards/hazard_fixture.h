// A small level for hazard tests: the character (with dieplayer3 and its animation
// controller), the HUD objects healthplayer drives, and zones made by class name through
// the registry. Trigger events are sent the way the physics module delivers them; frames
// have a caller-given length so timer thresholds can be hit exactly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "hazards/hazard_zone.h"
#include "hazards/health.h"
#include "hazards/register.h"
#include "tests/support/scratch_dir.h"

namespace hazardtest {

class HazardLevel {
public:
    HazardLevel() {
        engine::resetClassValues();
        game::registerHazardsComponents(rt.registry());
        scene = &rt.newScene("hazards");
        character = &scene->createObject("Player");
        character->setTag("Player");
        character->setWorldPosition({10, 0, 10});
        body = &character->add<engine::CapsuleCollider>();
        animator = &character->add<engine::Animator>();
        panel = &scene->createObject("PanelDie");
        die = &character->add<game::dieplayer3>();
        die->paneldie = panel;
        respawn = &scene->createObject("Respawn");
        respawn->setWorldPosition({0, 1, 0});
    }
    ~HazardLevel() { engine::resetClassValues(); }

    /// A zone object of class `cls` with its audio source; returns the zone component.
    template <class Zone = game::HazardZone>
    Zone& zone(const std::string& cls) {
        auto& o = scene->createObject(cls + "#" + std::to_string(++count_));
        o.add<engine::BoxCollider>().isTrigger = true;
        o.add<engine::AudioSource>();
        const engine::ComponentType* type = rt.registry().find(cls);
        EXPECT_NE(type, nullptr) << cls;
        auto* z = dynamic_cast<Zone*>(&type->addTo(o));
        EXPECT_NE(z, nullptr) << cls;
        z->player = character;
        z->respownpoint = respawn;
        return *z;
    }
    static int sounds(const engine::Component& zone) { return zone.object().find<engine::AudioSource>()->playCount(); }

    engine::Collider& block(const std::string& tag) {
        auto& o = scene->createObject("block-" + tag + "#" + std::to_string(++count_));
        o.setTag(tag);
        return o.add<engine::BoxCollider>();
    }
    void enter(engine::Component& zone, engine::Collider& c) { scene->sendEnter(zone.object(), c); }
    void leave(engine::Component& zone, engine::Collider& c) { scene->sendLeave(zone.object(), c); }
    void frame(float dt = 0.1f) { rt.frame(dt); }

    bool atRespawn() const { return character->worldPosition() == respawn->worldPosition(); }
    void walkAway() { character->setWorldPosition({10, 0, 10}); }

    testsupport::ScratchDir scratch{"hazards"};
    engine::Runtime rt{scratch.str()};
    engine::Scene* scene = nullptr;
    engine::Object* character = nullptr;
    engine::Collider* body = nullptr;
    engine::Animator* animator = nullptr;
    engine::Object* panel = nullptr;
    game::dieplayer3* die = nullptr;
    engine::Object* respawn = nullptr;

private:
    int count_ = 0;
};

}  // namespace hazardtest
