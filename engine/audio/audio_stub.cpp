// Placeholder until the mixer lands.
#include <cmath>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"

namespace engine {

// No clip is resolved and nothing advances position_, so a played source stays playing until
// stop(). These definitions share their names with those in audio_source.cpp, so one program can
// link only one of the two.
void AudioSource::play() { playing_ = true; position_ = 0.0f; ++playCount_; }
void AudioSource::stop() { playing_ = false; }
bool AudioSource::isPlaying() const { return playing_; }
void AudioSource::onEnable() { if (playOnActivate) play(); }
void AudioSource::onDisable() {}
AudioSource::~AudioSource() = default;

bool AudioMixer::setFloat(const std::string& name, float v) {
    if (name != "volume") return false;
    volume = v;
    return true;
}
bool AudioMixer::getFloat(const std::string& name, float& v) const {
    if (name != "volume") return false;
    v = volume;
    return true;
}
// Applies no limits, unlike mixerGain: -80 dB gives 0.0001 rather than 0.
float AudioMixer::masterGain() const { return std::pow(10.0f, volume / 20.0f); }

void registerAudioComponents(ComponentRegistry&) {}
std::unique_ptr<Module> makeAudioModule() { return std::make_unique<Module>(); }

}  // namespace engine
