// Offscreen drawing: a GL context without a window and a framebuffer to draw into.
//
// ensureGlContext keeps whatever OpenGL ES 3.0 context is current (the desktop window's);
// otherwise it makes one process-wide context, trying in order: EGL on Mesa's surfaceless
// platform (no display server at all), EGL with a pbuffer on the default display, and a
// hidden SDL window (needs an X server, e.g. Xvfb). The context lives until the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl.h"

namespace engine {

class Renderer;

/// Makes an OpenGL ES 3.0 context current. False with the reasons of every attempt.
/// `how` (optional) tells which way worked: "current", "egl-surfaceless", "egl-pbuffer", "sdl-hidden-window".
bool ensureGlContext(std::string& error, std::string* how = nullptr);

/// Makes the process-wide offscreen context not current (if it is), so a window's context
/// can take the thread. Pictures made later make it current again.
void releaseOffscreenContext();

/// A renderer for the current context, made on first use (null with `error` when it cannot init).
Renderer* rendererForCurrentContext(std::string& error);

/// A colour + depth framebuffer of a given size, multisampled when asked, readable as RGBA.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// (Re)makes the buffers; samples 0 or 1 is single-sampled. Needs a current context.
    bool create(int width, int height, int samples, std::string& error);
    /// Binds the framebuffer to draw into.
    void bind() const;
    /// Reads the picture as RGBA rows from top to bottom (resolving multisampling first).
    void read(std::vector<std::uint8_t>& rgba) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
};

}  // namespace engine
