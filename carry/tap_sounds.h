// Tap sounds for the interface: TapSounds, on an interface root (the HUD), gives every
// button below it (Button, FixedButton, VirtualButton) a TapSound at activation, so
// buttons laid out by other prefabs click without each carrying its own sound. A TapSound
// plays the audio source of the TapSounds that placed it (or, placed by hand, the first one
// on its own object) when a finger goes down on its button.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class TapSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> sound;  ///< the click; its own object's when unset

    void onActivate() override;
    void onPointerDown(const engine::PointerEvent&) override;
};

class TapSounds : public engine::Component {
public:
    /// How many buttons got a TapSound at activation.
    int buttons() const { return buttons_; }
    void onActivate() override;

private:
    int buttons_ = 0;
};

}  // namespace game
