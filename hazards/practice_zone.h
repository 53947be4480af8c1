// PracticeZone: the practice yard's forgiving hazard. When the character enters, it plays the
// zone's sound and puts the character back at `respownpoint` at once: no death pose, no die
// panel, no heart taken, so a new player can walk into a beam or off an edge to see what it
// does. With a `blockTag` set it stands for a guarded beam: while a block with that tag is
// inside, the character passes. Blocks are counted, so a second block leaving does not
// reopen the beam while the first is still in it.
//
// It writes none of the class-wide values of the kill sequence; the real hazard zones stay
// as they are.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine { class Collider; }

namespace game {

class PracticeZone : public engine::Component {
public:
    engine::Ref<engine::Object> player;        ///< the character, moved back on entry
    engine::Ref<engine::Object> respownpoint;  ///< where it is put back
    std::string blockTag;                      ///< a block with this tag calms the zone ("" = never calmed)
    int blocksInside = 0;                      ///< blocks with `blockTag` now inside

    void onActivate() override;
    void onEnter(engine::Collider& other) override;
    void onLeave(engine::Collider& other) override;

private:
    bool isBlock(const engine::Collider& other) const;
    engine::Ref<engine::AudioSource> sound_;  // the audio source on the zone's own object
};

}  // namespace game
