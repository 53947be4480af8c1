// The game-thread side of the audio module (see audio_module.h): registration, the clip
// cache, playback positions and publishing the wanted state to the device.
#include "engine/audio/audio_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_path.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

AudioModule::AudioModule() = default;

AudioModule::~AudioModule() {
    // Sources outliving the module (they never should) must not call back into it.
    for (auto& e : sources_) e.source->module_ = nullptr;
    for (AudioMixer* m : mixers_) m->module_ = nullptr;
}

void AudioModule::addSource(AudioSource& s) { sources_.push_back({&s, nextId_++}); }

void AudioModule::removeSource(AudioSource& s) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [&](const Entry& e) { return e.source == &s; }),
                   sources_.end());
}

void AudioModule::addMixer(AudioMixer& m) { mixers_.push_back(&m); }

void AudioModule::removeMixer(AudioMixer& m) { mixers_.erase(std::remove(mixers_.begin(), mixers_.end(), &m), mixers_.end()); }

std::shared_ptr<const AudioClip> AudioModule::clip(const std::string& path, Log& log) {
    if (path.empty()) return nullptr;
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    std::string error;
    std::shared_ptr<const AudioClip> c = loadClipFile(contentPath(path), error);
    if (!c) log.error("Cannot load sound '" + path + "': " + error);
    clips_.emplace(path, c);
    return c;
}

void AudioModule::present(Runtime& runtime) { advance(runtime.time().unscaledFrame()); }

void AudioModule::advance(float dt) {
    if (paused()) dt = 0.0f;
    std::vector<Wanted> wanted;
    wanted.reserve(sources_.size());
    for (const Entry& e : sources_) {
        AudioSource& s = *e.source;
        if (s.playing_) {
            const float length = s.clip_ ? s.clip_->duration() : 0.0f;
            s.position_ += dt * std::max(0.0f, s.pitch);
            if (s.position_ >= length) {
                if (s.loop && length > 0.0f) {
                    s.position_ = std::fmod(s.position_, length);
                } else {
                    s.playing_ = false;  // ran out: the device voice ends by itself
                    s.position_ = 0.0f;
                }
            }
        }
        Wanted w;
        w.id = e.id;
        w.clip = s.clip_;
        w.loop = s.loop;
        w.mute = s.mute;
        w.playing = s.playing_;
        w.volume = s.volume;
        w.pitch = s.pitch;
        w.position = s.position_;
        w.playCount = s.playCount_;
        w.stopCount = s.stopCount_;
        wanted.push_back(std::move(w));
    }
    master_.store(mixerGain(mixerVolume_));
    std::lock_guard lock(publishMutex_);
    published_.swap(wanted);
    publishedFresh_ = true;
    // `wanted` now holds the old list: it is freed here, on the game thread.
}

std::unique_ptr<Module> makeAudioModule() { return std::make_unique<AudioModule>(); }

}  // namespace engine
