/*
 * Runs the built-in advertisement screen: input dispatch notes a closing press, and present later
 * applies it or the time limit.
 */
#include "engine/ads/ads_module.h"

#include "engine/core/runtime.h"

namespace engine {

AdsModule::AdsModule(Runtime& runtime) {
    if (runtime.service<AdsService>()) {
        // With house_ null, both dispatchInput and present return at once.
        house_ = nullptr;  // the application brought its own service
        return;
    }
    house_ = std::make_shared<HouseAds>();
    runtime.setService<AdsService>(house_);
}

void AdsModule::dispatchInput(Scene&, const std::vector<InputEvent>& events) {
    if (!house_ || !house_->showing) return;
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::PointerDown || (e.kind == InputEvent::Kind::KeyDown && e.key == KeyEscape))
            closeRequested_ = true;
}

void AdsModule::present(Runtime& runtime) {
    if (!house_) return;
    const bool close = closeRequested_;
    // Cleared even when nothing is showing, so an old press cannot close the next interstitial.
    closeRequested_ = false;
    if (!house_->showing) return;
    house_->shownFor += runtime.time().unscaledFrame();
    if (close || house_->shownFor >= kShowSeconds) house_->showing = false;
}

std::unique_ptr<Module> makeAdsModule(Runtime& runtime) { return std::make_unique<AdsModule>(runtime); }

}  // namespace engine
