// AudioSource: plays one clip. Clips are WAV files or short synthesised descriptions in
// content/sounds (chimes, buzzes, hums). Playback advances with real (unscaled) frame time:
// the audio module keeps each source's playback position on the game thread, whether or
// not a sound device is open, so isPlaying() behaves the same with and without a sound
// card, and the device mixes what the sources ask for (see audio_module.h).
//
// A source takes part while it is enabled on an active object: becoming active registers
// it with the runtime's audio module (and starts it when playOnActivate is set), becoming
// inactive stops it. A missing or broken clip logs one error and plays silence for no time.
// Without an audio module (a bare runtime in a unit test) nothing advances playback: a
// played source stays playing until stopped.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {

class AudioModule;
struct AudioClip;

class AudioSource : public Component {
public:
    std::string clip;             ///< path relative to content/, e.g. "sounds/door.json"
    bool loop = false;
    bool playOnActivate = false;  ///< start playing when the object becomes active
    float volume = 1.0f;          ///< 0..1
    float pitch = 1.0f;
    bool mute = false;            ///< a muted source keeps playing silently

    /// Plays the clip from its start (restarts it if it is playing).
    void play();
    void stop();
    bool isPlaying() const;
    /// Seconds into the clip.
    float playbackTime() const { return position_; }
    /// How many times play() was called (for tests and the autopilot log).
    int playCount() const { return playCount_; }

    void onEnable() override;
    void onDisable() override;
    ~AudioSource() override;

    // --- used by the audio module ---------------------------------------------------------------
    float position_ = 0.0f;
    bool playing_ = false;
    int playCount_ = 0;
    int stopCount_ = 0;
    void* voice = nullptr;  ///< the device's private data
    AudioModule* module_ = nullptr;
    std::shared_ptr<const AudioClip> clip_;  ///< resolved at play()
};

/// Linear gain for a mixer volume of `db` decibels: 10^(dB/20), 0 at or below -80 dB, at
/// most that of +20 dB.
float mixerGain(float db);

/// An audio mixer with exposed float parameters. "volume" is in decibels (0 full, -80 silent)
/// and scales the master output. In a runtime with the audio module every AudioMixer is a
/// handle onto the run's one mixer (AudioModule::mixerVolume): setting "volume" through any
/// of them sets it for the whole run, and a mixer in a newly loaded scene reads the value
/// the run already has. Without the module (a bare component) it keeps its own value.
class AudioMixer : public Component {
public:
    float volume = 0.0f;  ///< the exposed parameter "volume", dB (the run's value once enabled)

    /// Sets an exposed parameter; false when the mixer has none of that name. The value is
    /// kept as given; only the conversion to gain limits it.
    bool setFloat(const std::string& name, float value);
    bool getFloat(const std::string& name, float& value) const;
    /// Linear gain of the master output from "volume": 10^(dB/20), 0 at or below -80 dB,
    /// at most that of +20 dB.
    float masterGain() const;

    void onEnable() override;
    void onDisable() override;
    ~AudioMixer() override;

private:
    friend class AudioModule;
    AudioModule* module_ = nullptr;
};

}  // namespace engine
