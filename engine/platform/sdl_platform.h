// SdlPlatform: the desktop backend. A resizable window with an OpenGL ES 3.0 context, vsync
// frame pacing, SDL's touches, mouse and keys as InputEvents (see sdl_events.h), the frame
// drawn by the Renderer, and an SDL audio device that the audio module mixes into.
//
// Closing the window makes pollEvents return false; the application then runs the runtime's
// quit path, as for every orderly end. SDL's own signal handlers are left out.
//
// Losing the window's focus pauses the sound (and the engine hears FocusLost); getting it
// back resumes it. The audio callback runs on SDL's thread and only calls
// AudioModule::render, which is made for that; the link to the module is cut, under the
// device lock, when the runtime that owns the module goes away or the platform closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/platform.h"

namespace engine {

class Renderer;

struct WindowOptions {
    glm::ivec2 size{0, 0};           ///< window size in screen units; 0: 1280x720 (a landscape phone shape)
    bool fullscreen = false;         ///< fill the desktop instead
    std::string title = "Shape Carrier";
    bool vsync = true;               ///< wait for the display; without it frames are paced to 60 per second
    int samples = 4;                 ///< multisampling of the window (0: off); falls back to off if refused
    bool audio = true;               ///< open a sound device (float, stereo, 48000 Hz)
    bool hidden = false;             ///< make the window without showing it (tests)
    std::string contentDir;          ///< where PNG sprites are read from ("" = the renderer's default)
    float fixedFrameTime = 0.0f;     ///< > 0: every frame lasts this long (repeatable runs); else real time
};

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(const WindowOptions& options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// True when the window and its GL context exist; otherwise error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    bool pollEvents(std::vector<InputEvent>& out) override;
    /// Real time since the previous call, seconds, clamped to [0.0001, 0.1] (or the fixed frame time).
    float frameTime() override;
    glm::ivec2 screenSize() const override;
    /// Draws the runtime's current scene and shows it (connects the sound on first use).
    void present(Runtime& runtime) override;
    bool hasWindow() const override { return ok_; }
    /// SDL's own wait for the next event (the event stays queued for pollEvents).
    void waitForEvents(int timeoutMs) override;

    /// Connects the sound device to the runtime's audio module (present does it on first use).
    void attachAudio(Runtime& runtime);
    /// Disconnects the sound device from the audio module.
    void detachAudio();
    bool audioOpen() const;

    Renderer& renderer();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine
