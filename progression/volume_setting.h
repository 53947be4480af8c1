// VolumeSetting: menu glue that makes the volume a setting the player keeps. The run has
// one mixer (the audio module's), so the value chosen with the slider holds in every scene;
// this component shows it and keeps it across restarts in the profile store.
//
//  - In its first frame (when the profile store has read its file, whatever the order of
//    activation): in the first menu of a run, the volume stored in the profile ("volume",
//    dB) is given to the mixer; then the slider is set to the mixer's current value (without
//    calling its change operation), so the menu opened again shows what the player chose.
//  - Every frame: a volume that differs from the stored one is put into the profile store,
//    and written to its file once the slider has been left alone for `settleSeconds`, so a
//    drag is one write and the value survives the app being ended without a quit. The
//    store's own write at quit saves it too.
//
// Missing references stop the step that needs them.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/class_value.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "progression/profile_store.h"

namespace game {

class VolumeSetting : public engine::Component {
public:
    static constexpr const char* kClassName = "VolumeSetting";
    static constexpr const char* kKey = "volume";

    engine::Ref<engine::AudioMixer> audioMixer;
    engine::Ref<engine::Slider> slider;
    engine::Ref<ProfileStore> profile;
    float settleSeconds = 0.5f;  ///< unscaled seconds without a change before the store is written

    /// Raised once the stored volume was given to the mixer in this run.
    static inline engine::ClassValue<bool> restored{false, kClassName, "restored"};

    void onFrame() override;

private:
    void showCurrent();
    bool shown_ = false;
    float unsavedFor_ = -1.0f;  // seconds since the last unsaved change; < 0: nothing unsaved
};

}  // namespace game
