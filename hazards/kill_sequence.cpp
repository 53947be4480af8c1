/*
 * The steps are free functions: the running flag and timer belong to the zone that passes them in,
 * while the panel, pose and heart count they write are class-wide and shared by all zones.
 */
#include "hazards/kill_sequence.h"

#include "engine/physics/rigid_body.h"
#include "hazards/health.h"

namespace game::kill {

void start(const engine::Ref<engine::AudioSource>& sound, bool& yes) {
    if (engine::AudioSource* s = sound.get()) s->play();
    yes = true;
    dieplayer3::no = true;
}

bool advance(bool yes, float& timeLeft, float dt) {
    if (!yes) {
        timeLeft = 0.0f;
        return false;
    }
    dieplayer3::m_die = true;
    timeLeft += dt;
    return true;
}

void moveTo(const engine::Ref<engine::Object>& what, const engine::Ref<engine::Object>& where) {
    engine::Object* w = what.get();
    engine::Object* to = where.get();
    if (w && to) w->setWorldPosition(to->worldPosition());
}

void respawn(const engine::Ref<engine::Object>& character, const engine::Ref<engine::Object>& where) {
    // Tested here as well as in moveTo, so a character that cannot be moved keeps its velocity
    // too.
    if (!character || !where) return;
    moveTo(character, where);
    if (auto* body = character->find<engine::RigidBody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

void endIfDue(bool& yes, float timeLeft) {
    // Stepping by 0.5 from 0, the timer passes 1.5 and the sequence ends at 2.0.
    if (!(timeLeft > kEndAfter)) return;
    dieplayer3::no = false;
    yes = false;
    healthplayer::health -= 1;
    dieplayer3::m_die = false;
}

}  // namespace game::kill
