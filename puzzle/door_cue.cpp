/*
 * Fires a cue's rules every frame, and picks a cue's rules out of the shared table by class name.
 */
#include "puzzle/door_cue.h"

#include "engine/core/object.h"

namespace game {

void DoorCue::onActivate() { ticketsorce = object().find<engine::AudioSource>(); }

void DoorCue::onFrame() {
    for (const DoorRule& rule : rules()) {
        if (!rule.holds()) continue;
        // Lowered before the next rule is tested, so a later rule sharing a flag finds it down.
        rule.lower();
        if (engine::AudioSource* sound = ticketsorce.get()) sound->play();
    }
}

std::vector<DoorRule> rulesOfCue(std::string_view cue) {
    std::vector<DoorRule> out;
    for (const DoorRule& r : doorRules())
        if (cue == r.cue) out.push_back(r);
    return out;
}

}  // namespace game
