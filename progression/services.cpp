/*
 * Forwards a volume to the mixer, and starts the advertising service and spaces out its requests.
 */
#include "progression/services.h"

#include "engine/ads/ads.h"
#include "engine/core/runtime.h"
#include "progression/app_settings.h"

namespace game {

void volumscribt::Setvolume(float volume) {
    if (!audioMixer) return;
    audioMixer->setFloat("volume", volume);  // the mixer's answer is ignored
}

adsinterstitial::adsinterstitial() : androidGameID(appSettings().advertisingId) {}

void adsinterstitial::onActivate() {
    if (auto* ads = runtime().service<engine::AdsService>()) ads->initialize(androidGameID, false);
}

void adsinterstitial::showInterstitial() {
    const float now = time().sinceStart();
    // lastshowIntTime starts at -250, so the first call passes as soon as game time exceeds 0.
    if (!(now > lastshowIntTime + kSpacing)) return;
    if (auto* ads = runtime().service<engine::AdsService>()) ads->show("video");
    // The wait restarts even when there is no service to ask.
    lastshowIntTime = time().sinceStart();
}

}  // namespace game
