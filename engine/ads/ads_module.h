// The advertising module: puts the built-in house service in place as the runtime's
// AdsService (unless the application set another one) and runs its interstitial.
//
// While the interstitial shows, it takes every pointer press (the interface routes none
// to the game, see AdsService::capturesPointer); a press anywhere, or Escape, closes it,
// and so does the end of its showing time. Its clock is unscaled frame time, so a paused
// game (time scale 0) still sees the interstitial close. A tap is noted during input
// dispatch and acted on at the end of the frame, so the press that closes it cannot reach
// the game whatever the order of the modules.
#pragma once

#include <memory>

#include "engine/ads/ads.h"
#include "engine/core/module.h"

namespace engine {

class Runtime;

class AdsModule : public Module {
public:
    /// Seconds an interstitial stays up unless the player closes it first.
    static constexpr float kShowSeconds = 5.0f;

    explicit AdsModule(Runtime& runtime);
    /// The house service this module drives; null when the application set another service.
    HouseAds* house() const { return house_.get(); }

    void dispatchInput(Scene& scene, const std::vector<InputEvent>& events) override;
    void present(Runtime& runtime) override;

private:
    std::shared_ptr<HouseAds> house_;
    bool closeRequested_ = false;
};

/// Makes the module and installs the house service on `runtime`.
std::unique_ptr<Module> makeAdsModule(Runtime& runtime);

}  // namespace engine
