// Time as components see it: scaled frame time, scaled time since start, the physics step
// length and the global time scale. At scale 0 nothing scaled advances and no physics step
// runs; the runtime still resumes routines. The scale is global: it survives scene loads.
#pragma once

namespace engine {

class Time {
public:
    /// Global time scale; 1 is normal speed, 0 stands still.
    float scale = 1.0f;

    /// Scaled duration of the current frame, seconds. Inside a physics step: the step length.
    float frame() const { return inPhysicsStep_ ? physicsStep_ : frame_; }
    /// Duration of the current frame before scaling, seconds.
    float unscaledFrame() const { return unscaledFrame_; }
    /// Scaled time since the application started, seconds; constant within a frame.
    float sinceStart() const { return static_cast<float>(sinceStart_); }
    /// Length of one physics step, seconds (default 0.02).
    float physicsStep() const { return physicsStep_; }
    void setPhysicsStep(float s) { physicsStep_ = s; }
    /// Frames run since the application started.
    long frameCount() const { return frameCount_; }

    // --- used by the runtime ------------------------------------------------------------
    /// Starts a frame of `unscaled` seconds; returns the scaled frame time.
    float beginFrame(float unscaled) {
        unscaledFrame_ = unscaled;
        frame_ = unscaled * scale;
        sinceStart_ += frame_;
        ++frameCount_;
        return frame_;
    }
    void setInPhysicsStep(bool on) { inPhysicsStep_ = on; }
    /// Back to the state of application start (the scale too).
    void reset() { *this = Time(); }

private:
    float frame_ = 0.0f;
    float unscaledFrame_ = 0.0f;
    double sinceStart_ = 0.0;
    float physicsStep_ = 0.02f;
    long frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
