/*
 * Converts decibels to linear gain and makes each AudioMixer a handle onto the volume the audio
 * module holds. With module_ set, reads come from the module; without it, from the component's own
 * field.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
constexpr float kSilentDb = -80.0f;
constexpr float kLoudestDb = 20.0f;
}  // namespace

float mixerGain(float db) {
    if (!(db > kSilentDb)) return 0.0f;  // also NaN
    // The cap bounds the gain at 10: 20 dB gives 10^1, 0 dB gives 1 and -20 dB gives 0.1.
    return std::pow(10.0f, std::min(db, kLoudestDb) / 20.0f);
}

bool AudioMixer::setFloat(const std::string& name, float v) {
    if (name != "volume") return false;
    volume = v;
    if (module_) module_->setMixerVolume(v);
    return true;
}

bool AudioMixer::getFloat(const std::string& name, float& v) const {
    if (name != "volume") return false;
    v = module_ ? module_->mixerVolume() : volume;
    return true;
}

float AudioMixer::masterGain() const { return mixerGain(module_ ? module_->mixerVolume() : volume); }

void AudioMixer::onEnable() {
    if (module_) return;
    module_ = runtime().findModule<AudioModule>();
    if (!module_) return;
    module_->addMixer(*this);
    // Enabling overwrites the field, so a value it held before gives way to the module's.
    volume = module_->mixerVolume();  // the run's mixer, not a new one per scene
}

void AudioMixer::onDisable() {
    if (module_) module_->removeMixer(*this);
    module_ = nullptr;
}

AudioMixer::~AudioMixer() {
    if (module_) module_->removeMixer(*this);
}

}  // namespace engine
