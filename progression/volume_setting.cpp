/*
 * Keeps mixer, slider and profile store in step. The first frame restores and shows the volume;
 * every frame then compares the mixer with the store and writes the file once changes settle.
 */
#include "progression/volume_setting.h"

#include "engine/core/time.h"

namespace game {

namespace {
// Null when the key is absent or holds another type; onFrame() then stores the mixer's value.
const float* storedVolume(const ProfileStore& p) {
    const ProfileValue* v = p.get(VolumeSetting::kKey);
    return v ? std::get_if<float>(v) : nullptr;
}
}  // namespace

void VolumeSetting::showCurrent() {
    engine::AudioMixer* mixer = audioMixer.get();
    if (!mixer) return;
    if (!restored) {
        // Set even when nothing is stored, so a later menu never overrides the mixer's volume.
        restored = true;
        if (ProfileStore* p = profile.get())
            if (const float* v = storedVolume(*p)) mixer->setFloat("volume", *v);
    }
    float now = 0.0f;
    if (engine::Slider* s = slider.get(); s && mixer->getFloat("volume", now)) s->value = now;
}

void VolumeSetting::onFrame() {
    if (!shown_) {
        shown_ = true;
        showCurrent();
    }
    engine::AudioMixer* mixer = audioMixer.get();
    ProfileStore* p = profile.get();
    float now = 0.0f;
    if (!mixer || !p || !mixer->getFloat("volume", now)) return;
    const float* stored = storedVolume(*p);
    if (!stored || *stored != now) {
        p->set(kKey, now);
        // Each change restarts the count: with settleSeconds at 0.5, a drag is written half a
        // second after its last movement.
        unsavedFor_ = 0.0f;
        return;
    }
    if (unsavedFor_ < 0.0f) return;
    unsavedFor_ += time().unscaledFrame();
    if (unsavedFor_ >= settleSeconds) {
        unsavedFor_ = -1.0f;
        p->write();
    }
}

}  // namespace game
