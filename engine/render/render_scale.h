// Render scale: the 3D view drawn at a fraction of the output's resolution and stretched to
// it, the interface always at full resolution.
//
// Fixed (a setting of 0.7 to 1) or adaptive: the adaptive controller watches the real time
// of the frames shown. When a stretch of frames misses its time (the display's 60 Hz), the
// scale goes down at once by as much as the missed time asks (pixels go with the square of
// the scale), at most two steps at a time, and from 1 straight to 0.85 (just below 1 the
// stretch costs about what the fewer pixels save); after a few seconds on time it tries one
// step up again, and a try that misses waits twice as long before the next. The first
// window after the start is not counted (glyphs and sprites are made then). The scale
// never goes below 0.7 of the output.
//
// Adaptive is the default on phones and the web (where the display paces frames and the
// GPU is small), fixed 1 on the desktop; `SHAPES_RENDER_SCALE_AUTO` set at build time makes
// adaptive the default of any build.
#pragma once

#include <string>

namespace engine {

struct RenderScaleSetting {
    bool adaptive = false;
    float fixed = 1.0f;  ///< the scale when not adaptive, 0.7 to 1
};

/// The setting of this kind of build: adaptive on phones and the web, else fixed 1.
RenderScaleSetting defaultRenderScale();

/// Reads "auto" or a scale from 0.7 to 1 ("1", "0.85"). False with the reason otherwise.
bool parseRenderScale(const std::string& text, RenderScaleSetting& out, std::string& error);

class RenderScaleController {
public:
    static constexpr float kMinScale = 0.7f;
    static constexpr float kStep = 0.05f;           ///< scales are whole steps, so the target is not remade every frame
    static constexpr float kHighest = 0.85f;        ///< the highest adaptive scale below 1 (above it the stretch costs what it saves)
    static constexpr int kWindow = 20;              ///< frames averaged before a decision
    static constexpr int kCalmWindows = 6;          ///< windows on time before trying a step up (about 2 s)
    static constexpr float kMissed = 1.2f;          ///< a window whose mean frame is this × the budget misses its time
    static constexpr float kLongestFrame = 0.25f;   ///< longer frames (loading, a stall) are not counted

    explicit RenderScaleController(RenderScaleSetting setting = defaultRenderScale(), float frameBudget = 1.0f / 60.0f);

    void setSetting(const RenderScaleSetting& setting);
    const RenderScaleSetting& setting() const { return setting_; }
    /// The scale the next frame's 3D view is drawn at.
    float scale() const { return scale_; }
    /// The real time of the frame just shown, in seconds.
    void frameShown(float seconds);

private:
    RenderScaleSetting setting_;
    float budget_;
    float scale_ = 1.0f;
    float sum_ = 0.0f;
    int frames_ = 0;
    int calmWindows_ = 0;
    int calmNeeded_ = kCalmWindows;
    bool tryingUp_ = false;  ///< the last change was a step up that is not proven yet
    bool warmUp_ = true;     ///< the first window after the start is not counted
};

}  // namespace engine
