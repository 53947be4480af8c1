// Platform: the backend that owns the main loop's outer edge (window, events, frame pacing).
// Headless runs use HeadlessPlatform with a fixed frame time; the desktop uses SDL2.
#pragma once

#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace engine {

class Runtime;

class Platform {
public:
    virtual ~Platform() = default;
    /// Collects the events since the last call. False when the user closed the window: the
    /// caller then ends the loop and runs Runtime::runQuitPath, like every orderly end.
    virtual bool pollEvents(std::vector<InputEvent>& out) = 0;
    /// Length of the frame about to run, seconds (unscaled).
    virtual float frameTime() = 0;
    /// Drawable size in pixels.
    virtual glm::ivec2 screenSize() const = 0;
    /// Shows the frame (render, swap); headless does nothing.
    virtual void present(Runtime&) {}
    virtual bool hasWindow() const { return false; }
    /// Sleeps until an event arrives or `timeoutMs` pass, using no CPU meanwhile. The loop
    /// calls it instead of running and drawing frames while the game is paused or hidden
    /// (its window lost focus, or a web page or phone app went to the background: every
    /// backend reports both as InputEvent::Kind::FocusLost). Headless returns at once.
    virtual void waitForEvents(int timeoutMs) { (void)timeoutMs; }
};

/// Fixed frame time, no window, events injected by the caller (autopilot, tests).
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(glm::ivec2 size = {1280, 720}, float frameTime = 1.0f / 60.0f) : size_(size), dt_(frameTime) {}
    void inject(const InputEvent& e) { queued_.push_back(e); }
    bool pollEvents(std::vector<InputEvent>& out) override {
        out.insert(out.end(), queued_.begin(), queued_.end());
        queued_.clear();
        return true;
    }
    float frameTime() override { return dt_; }
    glm::ivec2 screenSize() const override { return size_; }

private:
    glm::ivec2 size_;
    float dt_;
    std::vector<InputEvent> queued_;
};

}  // namespace engine
