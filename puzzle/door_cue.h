// DoorCue: the one implementation behind every door cue class (door_cue_classes.h).
//
// Every frame a cue tests its rules in table order (door_rules.inl). A rule whose condition
// holds lowers every flag it names, also those already down, and plays the audio source of
// the cue's own object; the next rules are tested all the same, so several can sound in one
// frame. Because firing lowers the flags, a rule answers arrivals, not presence: shapes
// that stay on their pads count again only after they leave and arrive anew.
//
// A cue whose object has no audio source still lowers the flags when a rule fires and
// plays nothing. A cue keeps no state of its own between frames.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "puzzle/door_rule.h"

namespace game {

class DoorCue : public engine::Component {
public:
    /// Replaced at activation by the audio source on the cue's own object.
    engine::Ref<engine::AudioSource> ticketsorce;

    /// The class's rules, in the order they are tested.
    virtual std::span<const DoorRule> rules() const = 0;

    void onActivate() override;
    void onFrame() override;
};

/// The rules of the cue class named `cue`, in table order.
std::vector<DoorRule> rulesOfCue(std::string_view cue);

}  // namespace game
