// Volume and interstitial advertisements.
//
// volumscribt passes a value unchanged to the mixer's exposed parameter "volume".
// adsinterstitial initialises the advertising service with the application's identifier when
// it becomes active and requests the placement "video" at most once per 250 seconds of game
// time (scaled time since start, which stands still while the game is paused).
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class volumscribt : public engine::Component {
public:
    engine::Ref<engine::AudioMixer> audioMixer;
    void Setvolume(float volume);
};

class adsinterstitial : public engine::Component {
public:
    static constexpr float kSpacing = 250.0f;  ///< seconds of game time between two requests

    adsinterstitial();
    std::string androidGameID;         ///< the application's identifier (application setting)
    float lastshowIntTime = -kSpacing; ///< game time of the last request

    void onActivate() override;
    void showInterstitial();
};

}  // namespace game
