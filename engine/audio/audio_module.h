// The audio module: registers AudioSource and AudioMixer, keeps each source's playback
// position, and mixes the sources for a sound device.
//
// Two sides, two threads:
//  - the game thread: sources register while active; each frame (present) the module
//    advances every playing source by the unscaled frame time (a non-looping clip stops
//    at its end, a looping one wraps) and publishes what the device should play: per
//    source its clip, loop, volume, pitch, mute and play/stop counts, and the master gain
//    from the run's mixer (one for the whole run, kept across scene loads). Headless runs have no device and stop there (the null device).
//  - the device thread: the backend's audio callback calls render(), which picks up the
//    latest published state without waiting for the game thread (try-lock; when it is
//    busy the previous state is mixed once more) and mixes the voices. A voice restarts
//    when its source's play count changes and stops when its stop count changes or its
//    clip ends. Gain changes are ramped over a few milliseconds so mute does not click.
//
// This library has no device code of its own: the desktop backend opens the device and
// calls render() and setPaused().
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/registry.h"

namespace engine {

class AudioSource;
class AudioMixer;
class Log;
struct AudioClip;

void registerAudioComponents(ComponentRegistry& registry);
/// The audio module; the runtime's playback works headless (a null device that advances
/// playback by time), and a backend attaches a device by calling AudioModule::render.
std::unique_ptr<Module> makeAudioModule();

class AudioModule : public Module {
public:
    AudioModule();
    ~AudioModule() override;

    // --- game thread ----------------------------------------------------------------------
    void present(Runtime& runtime) override;
    /// Advances playback by `dt` seconds and publishes the state to the device (present does this).
    void advance(float dt);
    void addSource(AudioSource& s);
    void removeSource(AudioSource& s);
    void addMixer(AudioMixer& m);
    void removeMixer(AudioMixer& m);
    /// The run's one mixer: its exposed parameter "volume", dB (0 full, -80 silent). It
    /// belongs to the module, which lives as long as the runtime, so a value set in one
    /// scene holds in every later one, also in scenes without an AudioMixer component; the
    /// AudioMixer components of scenes are handles onto it. Starts at 0 dB.
    float mixerVolume() const { return mixerVolume_; }
    void setMixerVolume(float db) { mixerVolume_ = db; }
    /// The clip at `path` (relative to content/), loaded once; null (after one logged error)
    /// when it is missing or broken, and for an empty path.
    std::shared_ptr<const AudioClip> clip(const std::string& path, Log& log);
    /// Sources registered now.
    std::size_t sourceCount() const { return sources_.size(); }
    /// The master gain as the mixer last gave it (published by advance).
    float masterGain() const { return master_.load(); }

    // --- device thread --------------------------------------------------------------------
    /// Mixes `frames` frames of interleaved float samples for `channels` channels at
    /// `sampleRate` into `out` (overwritten). Safe to call from the device's own thread.
    void render(float* out, int frames, int channels, int sampleRate);
    /// Paused: render() gives silence and voices hold their place (the window lost focus).
    void setPaused(bool paused) { paused_.store(paused); }
    bool paused() const { return paused_.load(); }

private:
    /// What the device should play for one source.
    struct Wanted {
        std::uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false, mute = false, playing = false;
        float volume = 1.0f, pitch = 1.0f, position = 0.0f;
        int playCount = 0, stopCount = 0;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double cursor = 0.0;  // in clip frames
        float gain = 0.0f;    // ramped toward the wanted gain
        int playCount = 0, stopCount = 0;
        bool playing = false;
    };
    struct Entry {
        AudioSource* source;
        std::uint64_t id;
    };

    std::vector<Entry> sources_;
    std::vector<AudioMixer*> mixers_;  // handles onto the run's mixer, cut loose when the module goes
    float mixerVolume_ = 0.0f;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::uint64_t nextId_ = 1;

    std::mutex publishMutex_;
    std::vector<Wanted> published_;  // guarded by publishMutex_
    bool publishedFresh_ = false;    // guarded by publishMutex_
    std::atomic<float> master_{1.0f};
    std::atomic<bool> paused_{false};

    // Device thread only.
    std::vector<Wanted> wanted_;
    std::unordered_map<std::uint64_t, Voice> voices_;
};

}  // namespace engine
