// AudioSource: plays one clip. Clips are WAV files or short synthesised descriptions in
// content/sounds (chimes, buzzes, hums). Playback advances with real frame time on the
// audio device; the null device of headless runs advances it by time too, so isPlaying()
// behaves the same with and without a sound card.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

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
    void* voice = nullptr;  ///< the device's private data
};

/// An audio mixer with exposed float parameters. "volume" is in decibels (0 full, -80 silent)
/// and scales the master output.
class AudioMixer : public Component {
public:
    float volume = 0.0f;  ///< the exposed parameter "volume", dB

    /// Sets an exposed parameter; false when the mixer has none of that name.
    bool setFloat(const std::string& name, float value);
    bool getFloat(const std::string& name, float& value) const;
    /// Linear gain of the master output from "volume".
    float masterGain() const;
};

}  // namespace engine
