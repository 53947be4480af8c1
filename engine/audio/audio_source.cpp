/*
 * Holds the play state that AudioModule::advance moves on and publishes. Nothing here reaches the
 * device directly: play and stop change counters, and render acts when it sees them differ.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/core/runtime.h"

namespace engine {

void AudioSource::play() {
    position_ = 0.0f;
    playing_ = true;
    ++playCount_;
    clip_ = module_ ? module_->clip(clip, log()) : nullptr;
}

void AudioSource::stop() {
    // A clip that ran out has already cleared playing_, so stopping it leaves stopCount_ alone.
    if (!playing_) return;
    playing_ = false;
    position_ = 0.0f;
    ++stopCount_;
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::onEnable() {
    if (!module_) {
        module_ = runtime().findModule<AudioModule>();
        if (module_) module_->addSource(*this);
    }
    if (playOnActivate) play();
    else if (playing_ && !clip_ && module_) clip_ = module_->clip(clip, log());  // played before it was enabled
}

void AudioSource::onDisable() {
    stop();
    if (module_) module_->removeSource(*this);
    module_ = nullptr;
}

AudioSource::~AudioSource() {
    // The module keeps a raw pointer to this source, so it must be unregistered before the memory
    // goes.
    if (module_) module_->removeSource(*this);
}

}  // namespace engine
