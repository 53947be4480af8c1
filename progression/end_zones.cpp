#include "progression/end_zones.h"

#include "engine/physics/collider.h"

namespace game {

void EndZone::onActivate() { ticketsorce = object().find<engine::AudioSource>(); }

void EndZone::onEnter(engine::Collider& other) {
    if (!other.object().hasTag("Player")) return;
    if (!heart1) return;
    heart1->setActive(true);
    if (flag_) *flag_ = true;
    if (!ticketsorce) return;
    ticketsorce->play();
}

void LoadZone::onEnter(engine::Collider& other) {
    if (!other.object().hasTag("Player")) return;
    if (LOAD) LOAD->setActive(true);
}

}  // namespace game
