/*
 * Gives code without a visible window an OpenGL ES 3 context, a renderer tied to it and a
 * framebuffer whose pixels can be read back. `ensureGlContext` comes first: it accepts a context
 * that is already current, revives the one made earlier, or tries EGL surfaceless, an EGL pbuffer
 * and a hidden SDL window in turn. The context it makes lives in one process-wide state. The
 * renderer and `OffscreenTarget` then work on whichever context is current, and `read` returns the
 * finished picture with its top row first.
 */
#include "engine/render/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/render/renderer.h"

namespace engine {
namespace {

// Filled by one successful attempt: either the EGL fields or the SDL pair is set, never both.
// `made` turns true only after that, and `how` names the route taken.
struct ContextState {
    bool made = false;
    std::string how;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
};

ContextState& state() {
    static ContextState s;  // kept until exit on purpose: tearing EGL down at exit gains nothing
    return s;
}

// The prefix is ten characters long, so `es[10]` is the major version digit: "OpenGL ES 3.2" gives
// '3' and passes, "OpenGL ES 2.0" fails. Desktop GL lacks the prefix and fails too.
bool isEs3() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!v) return false;
    const char* es = std::strstr(v, "OpenGL ES ");
    return es && es[10] >= '3' && es[10] <= '9';
}

// EGL is asked first because a context made here through EGL is unknown to SDL. SDL is queried
// only once its video part is running.
bool currentContextExists() {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return true;
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext() != nullptr;
}

// Must run before any cleanup, since each further EGL call replaces the error code. Where EGL
// itself reported no error, as when a config search simply finds no match, the text shows the
// success code 0x3000.
std::string eglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

// Makes a context on `display` and leaves it current. Each failure undoes the steps taken so far
// in reverse order, and the shared state is written only at the end, so the caller can go on to
// another route after a false.
bool tryEgl(EGLDisplay display, bool pbuffer, std::string& error) {
    ContextState& s = state();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = eglErrorText("no EGL display");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglErrorText("EGL has no OpenGL ES");
        eglTerminate(display);
        return false;
    }
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A surface type of 0 asks for no particular surface. Leaving the attribute out would fall
    // back to EGL's default, window support, and could rule out configs that do for surfaceless
    // use.
    const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, pbuffer ? EGL_PBUFFER_BIT : 0,
                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    eglChooseConfig(display, attrs, &config, 1, &count);
    if (count == 0) {
        if (pbuffer) {
            error = eglErrorText("no EGL pbuffer config for OpenGL ES 3");
            eglTerminate(display);
            return false;
        }
        config = nullptr;  // surfaceless: a context without a config (EGL_KHR_no_config_context)
    }
    const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(display, config, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        error = eglErrorText("cannot make an OpenGL ES 3.0 context");
        eglTerminate(display);
        return false;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (pbuffer) {
#ifndef __EMSCRIPTEN__
        const EGLint pbAttrs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbAttrs);
#endif  // a browser's EGL has no pbuffers: the page's canvas is the only surface
        // Also the way out in a browser build, where the creation above is compiled out and
        // `surface` is still empty.
        if (surface == EGL_NO_SURFACE) {
            error = eglErrorText("cannot make a pbuffer");
            eglDestroyContext(display, ctx);
            eglTerminate(display);
            return false;
        }
    }
    // Being made current is not enough: the version string can only be read from a current
    // context, so the check has to follow in this order.
    if (!eglMakeCurrent(display, surface, surface, ctx) || !isEs3()) {
        error = eglErrorText("cannot use the OpenGL ES 3.0 context");
        // The context is detached first because EGL puts off destroying one that is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, ctx);
        eglTerminate(display);
        return false;
    }
    s.display = display;
    s.context = ctx;
    s.surface = surface;
    return true;
}

// Unlike the EGL route this writes straight into the shared state, so a failure has to null the
// window and context again; `makeCurrentAgain` would otherwise pick up a dead handle.
bool trySdl(std::string& error) {
    ContextState& s = state();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    s.window = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!s.window) {
        error = std::string("SDL hidden window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s.sdlContext = SDL_GL_CreateContext(s.window);
    if (!s.sdlContext || !isEs3()) {
        // The message is built before the cleanup, which could overwrite SDL's last error.
        error = std::string("SDL OpenGL ES 3.0 context: ") + (s.sdlContext ? "not version 3" : SDL_GetError());
        if (s.sdlContext) SDL_GL_DeleteContext(s.sdlContext);
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        s.sdlContext = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

bool makeCurrentAgain() {
    ContextState& s = state();
    if (s.context != EGL_NO_CONTEXT) return eglMakeCurrent(s.display, s.surface, s.surface, s.context);
    if (s.sdlContext) return SDL_GL_MakeCurrent(s.window, s.sdlContext) == 0;
    return false;
}

}  // namespace

// Returns true with a context current on the calling thread. On failure `error` lists why each
// route was refused and nothing is marked as made, so a later call tries them all again.
bool ensureGlContext(std::string& error, std::string* how) {
    ContextState& s = state();
    if (currentContextExists()) {
        if (how) *how = s.made ? s.how : "current";
        return true;
    }
    // A context made earlier but since released is reused. If that fails no second one is created.
    if (s.made) {
        if (how) *how = s.how;
        if (makeCurrentAgain()) return true;
        error = "the offscreen context cannot be made current again";
        return false;
    }
    std::string reasons, e;
#ifdef __EMSCRIPTEN__
    reasons += "EGL surfaceless: not in a browser; ";  // the page's canvas is the only context there
#else
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The extension string is checked as well as the pointer, because `eglGetProcAddress` may
    // return an address for a function the driver doesn't support. The string itself is null when
    // EGL has no client extensions.
    if (getPlatformDisplay && clientExt && std::strstr(clientExt, "EGL_MESA_platform_surfaceless")) {
        if (tryEgl(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), false, e)) {
            s.how = "egl-surfaceless";
        } else {
            reasons += "EGL surfaceless: " + e + "; ";
        }
    } else {
        reasons += "EGL surfaceless: not offered; ";
    }
#endif
    // An empty `how` means no route has worked yet, so each later one runs only if those before it
    // failed.
    if (s.how.empty()) {
        if (tryEgl(eglGetDisplay(EGL_DEFAULT_DISPLAY), true, e)) s.how = "egl-pbuffer";
        else reasons += "EGL pbuffer: " + e + "; ";
    }
    if (s.how.empty()) {
        if (trySdl(e)) s.how = "sdl-hidden-window";
        else reasons += e;
    }
    if (s.how.empty()) {
        error = "no OpenGL ES 3.0 context could be made (" + reasons + ")";
        return false;
    }
    s.made = true;
    if (how) *how = s.how;
    return true;
}

// Only detaches the context; it stays alive, and `ensureGlContext` can make it current again.
// Another context that happens to be current is left alone.
void releaseOffscreenContext() {
    ContextState& s = state();
    if (s.context != EGL_NO_CONTEXT && eglGetCurrentContext() == s.context)
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s.sdlContext && SDL_GL_GetCurrentContext() == s.sdlContext) SDL_GL_MakeCurrent(s.window, nullptr);
}

// Keeps one renderer, for the context last seen. The static entry owns it: callers must not delete
// the pointer, and it becomes invalid once a call arrives with a different context current.
Renderer* rendererForCurrentContext(std::string& error) {
    struct Entry {
        void* context = nullptr;
        std::unique_ptr<Renderer> renderer;
    };
    static Entry entry;
    void* ctx = eglGetCurrentContext();
    if (ctx == EGL_NO_CONTEXT && SDL_WasInit(SDL_INIT_VIDEO)) ctx = SDL_GL_GetCurrentContext();
    if (!ctx) {
        error = "no current GL context";
        return nullptr;
    }
    if (entry.context != ctx || !entry.renderer) {
        // A renderer of a context that is gone is dropped without GL calls.
        entry.renderer.reset(new Renderer());
        entry.context = ctx;
        if (!entry.renderer->init(error)) {
            // The entry is emptied so the next call starts over instead of returning a
            // half-initialised renderer.
            entry.renderer.reset();
            entry.context = nullptr;
            return nullptr;
        }
    }
    return entry.renderer.get();
}

OffscreenTarget::~OffscreenTarget() {
    // Only while a context is current: the target may outlive it at exit.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT || (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())) release();
}

// GL ignores the name 0 in these deletes, so this works on an empty or partly built target, and
// zeroing the names makes a second call harmless.
void OffscreenTarget::release() {
    GLuint fbos[] = {fbo_, resolveFbo_};
    GLuint rbs[] = {color_, depth_, resolveColor_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    fbo_ = resolveFbo_ = color_ = depth_ = resolveColor_ = 0;
}

// Needs a current context. Any earlier buffers are freed first, so a target can be created again
// at another size. Success and an incomplete framebuffer both leave framebuffer 0 bound.
bool OffscreenTarget::create(int width, int height, int samples, std::string& error) {
    release();
    if (width <= 0 || height <= 0) {
        error = "the picture size must be positive";
        return false;
    }
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width > maxSize || height > maxSize) {
        error = "the picture is larger than the GL limit of " + std::to_string(maxSize) + " pixels";
        return false;
    }
    width_ = width;
    height_ = height;
    // With a limit of 8, a request for 16 gives 8 and one for 4 stays 4; 1 or less becomes 0,
    // meaning plain storage and no resolve buffer.
    samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    auto storage = [&](GLuint rb, GLenum format, int s) {
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    storage(color_, GL_RGBA8, samples_);
    storage(depth_, GL_DEPTH_COMPONENT24, samples_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Multisampled pixels can't be read directly, so a single-sample colour buffer is added to
    // resolve into. It has the same size and format, as ES 3.0 requires for that blit, and no
    // depth, since only colour is read.
    if (ok && samples_ > 1) {
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveColor_);
        storage(resolveColor_, GL_RGBA8, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        error = "the offscreen framebuffer is incomplete";
        release();
        return false;
    }
    return true;
}

// Changes the framebuffer binding only; the viewport stays as it was.
void OffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

// Blocks until drawing is done, then fills `rgba` with width × height × 4 bytes. Afterwards
// framebuffer 0 is bound, so `bind` is needed before drawing to the target again.
void OffscreenTarget::read(std::vector<std::uint8_t>& rgba) const {
    GLuint source = fbo_;
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    std::vector<std::uint8_t> upside(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, upside.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; pictures start at the top.
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    rgba.resize(upside.size());
    // Copies whole rows in reverse: at height 3, picture row 0 comes from GL row 2 and row 2 from
    // GL row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &upside[static_cast<std::size_t>(height_ - 1 - y) * row], row);
}

}  // namespace engine
