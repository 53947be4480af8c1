#include "hazards/practice_zone.h"

#include "engine/physics/collider.h"
#include "hazards/kill_sequence.h"

namespace game {

void PracticeZone::onActivate() { sound_ = object().find<engine::AudioSource>(); }

bool PracticeZone::isBlock(const engine::Collider& other) const {
    return !blockTag.empty() && other.object().tag() == blockTag;
}

void PracticeZone::onEnter(engine::Collider& other) {
    if (isBlock(other)) {
        ++blocksInside;
        return;
    }
    if (other.object().tag() != "Player" || blocksInside > 0) return;
    // A missing character or respawn point moves nothing; the sound still says "that hurt".
    if (engine::AudioSource* s = sound_.get()) s->play();
    kill::respawn(player, respownpoint);
}

void PracticeZone::onLeave(engine::Collider& other) {
    if (isBlock(other) && blocksInside > 0) --blocksInside;
}

}  // namespace game
