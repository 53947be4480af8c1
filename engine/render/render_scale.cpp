#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

RenderScaleSetting defaultRenderScale() {
    RenderScaleSetting s;
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__) || defined(SHAPES_RENDER_SCALE_AUTO)
    s.adaptive = true;
#endif
    return s;
}

bool parseRenderScale(const std::string& text, RenderScaleSetting& out, std::string& error) {
    if (text == "auto") {
        out = {true, 1.0f};
        return true;
    }
    // strtof rather than from_chars: not every standard library of the phone and web
    // toolchains reads floats with from_chars.
    bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
    char* end = nullptr;
    float v = plain ? std::strtof(text.c_str(), &end) : -1.0f;
    bool whole = end && end == text.c_str() + text.size();
    if (!whole || !(v >= RenderScaleController::kMinScale - 1e-6f) || !(v <= 1.0f)) {
        error = "the render scale is 'auto' or a number from 0.7 to 1, not '" + text + "'";
        return false;
    }
    out = {false, std::max(v, RenderScaleController::kMinScale)};
    return true;
}

RenderScaleController::RenderScaleController(RenderScaleSetting setting, float frameBudget)
    : budget_(frameBudget > 0.0f ? frameBudget : 1.0f / 60.0f) {
    setSetting(setting);
}

void RenderScaleController::setSetting(const RenderScaleSetting& setting) {
    setting_ = setting;
    setting_.fixed = std::isfinite(setting.fixed) ? std::clamp(setting.fixed, kMinScale, 1.0f) : 1.0f;
    scale_ = setting_.adaptive ? 1.0f : setting_.fixed;
    sum_ = 0.0f;
    frames_ = calmWindows_ = 0;
    calmNeeded_ = kCalmWindows;
    tryingUp_ = false;
    warmUp_ = true;
}

void RenderScaleController::frameShown(float seconds) {
    if (!setting_.adaptive || !(seconds > 0.0f) || seconds > kLongestFrame) return;
    sum_ += seconds;
    if (++frames_ < kWindow) return;
    float mean = sum_ / static_cast<float>(frames_);
    sum_ = 0.0f;
    frames_ = 0;
    // Snapped to whole steps so that noise does not remake the target every window.
    auto snap = [](float s) { return std::clamp(std::round(s / kStep) * kStep, kMinScale, 1.0f); };
    if (warmUp_) {
        warmUp_ = false;  // the first frames build glyphs, sprites and shader variants
        return;
    }
    if (mean > budget_ * kMissed) {
        // Down at once, by as much as the missed time asks (the pixels drawn go with the
        // square of the scale) but at most two steps a window: with vsync a frame that is a
        // little late takes two display periods, which overstates the work.
        float wanted = scale_ * std::sqrt(budget_ / mean);
        float next = std::clamp(std::floor(wanted / kStep + 1e-3f) * kStep, scale_ - 2.0f * kStep, scale_ - kStep);
        // Just below 1 the stretch costs about what the fewer pixels save: go to kHighest.
        scale_ = snap(std::max(std::min(next, kHighest), kMinScale));
        // A step up that missed: wait twice as long before trying again.
        calmNeeded_ = tryingUp_ ? std::min(calmNeeded_ * 2, kCalmWindows * 16) : calmNeeded_;
        tryingUp_ = false;
        calmWindows_ = 0;
        return;
    }
    if (tryingUp_) calmNeeded_ = kCalmWindows;  // the step up held
    tryingUp_ = false;
    if (scale_ < 1.0f && ++calmWindows_ >= calmNeeded_) {
        float up = snap(scale_ + kStep);
        scale_ = up > kHighest + 1e-4f ? 1.0f : up;
        calmWindows_ = 0;
        tryingUp_ = true;
    }
}

}  // namespace engine
