/*
 * Binds the three audio components and their tunable members to string names in the registry.
 * Playback state such as position and counters is left out.
 */
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/footsteps.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& r) {
    r.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnActivate", &AudioSource::playOnActivate)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .summary("Plays one clip (a WAV file or a synthesised description under content/sounds).");
    // The field is the component's own copy: onEnable replaces it with the module's value, and
    // setFloat is what passes a change on to the module.
    r.add<AudioMixer>("AudioMixer")
        .field("volume", &AudioMixer::volume)
        .summary("The master mixer; its exposed parameter \"volume\" is in decibels (0 full, -80 silent).");
    // The audio source is no field here, because onActivate finds it on the object.
    r.add<Footsteps>("Footsteps")
        .field("stride", &Footsteps::stride)
        .field("airborneSpeed", &Footsteps::airborneSpeed)
        .field("maxJump", &Footsteps::maxJump)
        .summary("A step sound (its object's audio source) every stride of travel along the ground.");
}

}  // namespace engine
