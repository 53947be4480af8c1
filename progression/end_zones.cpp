#include "progression/end_zones.h"

#include "engine/physics/collider.h"
#include "progression/unlock_level.h"

namespace game {

void EndZone::onActivate() { ticketsorce = object().find<engine::AudioSource>(); }

void EndZone::onEnter(engine::Collider& other) {
    if (!other.object().hasTag("Player")) return;
    if (!heart1) return;
    heart1->setActive(true);
    if (flag_) {
        *flag_ = true;
        // On a phone the system may end the app at any moment: the unlock goes to the
        // save file now, not only when the level select runs next.
        saveRaisedFlags(runtime());
    }
    if (!ticketsorce) return;
    ticketsorce->play();
}

void LoadZone::onEnter(engine::Collider& other) {
    if (!other.object().hasTag("Player")) return;
    if (LOAD) LOAD->setActive(true);
}

}  // namespace game
