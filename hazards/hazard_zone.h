// HazardZone and LaserGuardedZone: the two implementations behind the zone classes of
// zones.inl (zone_classes.h). Each instance has its own timer and state; zones share only
// the class-wide values of healthplayer and dieplayer3 (kill_sequence.h).
//
// A laser-guarded zone is harmless while `can` is true: it is raised when a block with one
// of the class's tags enters and lowered when one leaves. Blocks are not counted, so one of
// two blocks leaving lowers it. A block entering a running sequence does not stop it: the
// heart is still taken, only the moves are skipped in the steps where `can` is true. Its
// move also puts `placelazer` back at `originplace`.
#pragma once

#include <span>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "hazards/kill_sequence.h"

namespace engine { class Collider; }

namespace game {

class HazardZone : public engine::Component {
public:
    /// Replaced at activation by the audio source on the zone's own object.
    engine::Ref<engine::AudioSource> ticketsorce;
    bool yes = false;  ///< a kill sequence is running
    engine::Ref<engine::Object> player;
    engine::Ref<engine::Object> respownpoint;
    float timeLeft = kill::kTimerStart;  ///< seconds since the entry; counts up

    void onActivate() override;
    void onEnter(engine::Collider& other) override;
    void onFrame() override;
};

class LaserGuardedZone : public engine::Component {
public:
    engine::Ref<engine::AudioSource> ticketsorce;
    bool yes = false;
    float timeLeft = kill::kTimerStart;
    engine::Ref<engine::Object> placelazer;   ///< put back at originplace when the character is moved
    engine::Ref<engine::Object> originplace;
    bool can = false;  ///< a block with one of the class's tags is (last seen) inside
    engine::Ref<engine::Object> player;
    engine::Ref<engine::Object> respownpoint;

    /// The tags of the laser blocks that make this class harmless, in the order tested.
    virtual std::span<const char* const> blockTags() const = 0;

    void onActivate() override;
    void onEnter(engine::Collider& other) override;
    void onLeave(engine::Collider& other) override;
    void onFrame() override;

private:
    bool isBlock(const engine::Collider& other) const;
};

}  // namespace game
