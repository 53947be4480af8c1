/*
 * Two zones that start a kill sequence when an object tagged as the player enters, and later send
 * the player to a respawn point. Entry starts the sequence through the kill helpers, and onFrame()
 * carries it on with the zone's `yes` and `timeLeft`. The guarded zone also keeps `can`, set when
 * a block enters and cleared when one leaves, which holds the kill off.
 */
#include "hazards/hazard_zone.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace game {

namespace {
bool isCharacter(const engine::Collider& c) { return c.object().tag() == "Player"; }
}  // namespace

// --- hazard zone ----------------------------------------------------------------------------

void HazardZone::onActivate() { ticketsorce = object().find<engine::AudioSource>(); }

void HazardZone::onEnter(engine::Collider& other) {
    if (isCharacter(other)) kill::start(ticketsorce, yes);
}

void HazardZone::onFrame() {
    if (!kill::advance(yes, timeLeft, time().frame())) return;
    // No flag records the move, so the respawn repeats on each frame that passes advance() with
    // `timeLeft` above kMoveAfter.
    if (timeLeft > kill::kMoveAfter) kill::respawn(player, respownpoint);
    kill::endIfDue(yes, timeLeft);
}

// --- laser-guarded zone -------------------------------------------------------------------

void LaserGuardedZone::onActivate() { ticketsorce = object().find<engine::AudioSource>(); }

bool LaserGuardedZone::isBlock(const engine::Collider& other) const {
    const std::string& tag = other.object().tag();
    for (const char* t : blockTags())
        if (tag == t) return true;
    return false;
}

void LaserGuardedZone::onEnter(engine::Collider& other) {
    if (isBlock(other)) {
        can = true;
        return;
    }
    if (isCharacter(other) && !can) kill::start(ticketsorce, yes);
}

void LaserGuardedZone::onLeave(engine::Collider& other) {
    if (isBlock(other)) can = false;
}

void LaserGuardedZone::onFrame() {
    if (!kill::advance(yes, timeLeft, time().frame())) return;
    // `can` is read again here, so a block that arrives after the sequence began stops both moves,
    // while endIfDue() still runs.
    if (timeLeft > kill::kMoveAfter && !can) {
        kill::respawn(player, respownpoint);
        kill::moveTo(placelazer, originplace);
    }
    kill::endIfDue(yes, timeLeft);
}

}  // namespace game
