/*
 * Owns the SDL window, its GL context and the sound device, and runs the per-frame work on them.
 * The constructor builds them in order and sets ok_ once the window and context are usable; a
 * failure before that leaves error_ set and the destructor to undo what was made. In a frame,
 * pollEvents drains SDL's queue, frameTime measures the step, and present draws, swaps and paces.
 * Sound runs on SDL's own thread, which shares the module pointer with the main code, so that
 * pointer is changed under the device lock.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_module.h"
#include "engine/core/runtime.h"
#include "engine/platform/sdl_events.h"
#include "engine/render/gl.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr float kMinFrame = 0.0001f, kMaxFrame = 0.1f;
constexpr double kPacedFrame = 1.0 / 60.0;

bool contextIsEs3() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The searched text is 10 characters long, so es[10] is the first digit of the version: '3' in
    // "OpenGL ES 3.0". A null version string counts as no ES 3 context.
    const char* es = v ? std::strstr(v, "OpenGL ES ") : nullptr;
    return es && es[10] >= '3' && es[10] <= '9';
}
}  // namespace

struct SdlPlatform::Impl {
    // A module in the runtime whose only job is to tell the platform when the runtime (and
    // with it the audio module) goes away, so the sound thread never calls a dead module.
    class AudioLink : public Module {
    public:
        explicit AudioLink(Impl* owner) : owner_(owner) {}
        // The owner is cleared when the platform closes or detaches first; the link then dies in
        // the runtime without touching the platform.
        ~AudioLink() override {
            if (owner_) owner_->unlinkAudio();
        }
        Impl* owner_;
    };

    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool videoInit = false, audioInit = false;
    bool vsync = false;
    Renderer renderer;
    // The renderer is initialised once, in the first present; a failure is remembered, not
    // retried.
    bool rendererTried = false, rendererOk = false;
    SdlEventTranslator events;
    Uint64 lastCounter = 0;
    Uint64 lastSwap = 0;
    float fixedFrame = 0.0f;

    SDL_AudioDeviceID device = 0;
    AudioModule* module = nullptr;  // read by the sound thread under the device lock
    AudioLink* link = nullptr;
    // Kept even while no module is attached, so attachAudio can pass on a focus loss that came
    // earlier.
    bool paused = false;

    static void mix(void* user, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(user);
        // len is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
        int frames = len / static_cast<int>(sizeof(float) * kChannels);
        if (self->module) self->module->render(reinterpret_cast<float*>(stream), frames, kChannels, kSampleRate);
        else std::memset(stream, 0, static_cast<std::size_t>(len));
    }

    void setModule(AudioModule* m) {
        if (!device) return;
        // SDL holds this lock while the callback runs. Once setModule returns, mix is no longer
        // inside the old module, which may then be destroyed.
        SDL_LockAudioDevice(device);
        module = m;
        SDL_UnlockAudioDevice(device);
    }

    void unlinkAudio() {
        setModule(nullptr);
        link = nullptr;
    }

    void updateSizes() {
        int w = 1, h = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        events.setSizes({w, h}, {dw, dh});
    }
};

SdlPlatform::SdlPlatform(const WindowOptions& o) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    // The same context kind (EGL) on X11 as on Wayland, phones and the offscreen path.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SIGTERM and SIGINT belong to the application, which ends through the runtime's quit
    // path; SDL would otherwise turn them into a quit event of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    releaseOffscreenContext();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return;
    }
    d.videoInit = true;
    // Both sides must be positive; 800x0 gives the default size, not a mix of the two.
    glm::ivec2 size = o.size.x > 0 && o.size.y > 0 ? o.size : glm::ivec2(1280, 720);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The first try uses the requested samples, the second none. The attributes take effect when
    // the window is created, so a failed context means destroying the window and making another. A
    // request of 0 stops after one try.
    for (int samples : {std::max(o.samples, 0), 0}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        d.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
        if (d.window) d.gl = SDL_GL_CreateContext(d.window);
        if (d.gl) break;
        if (d.window) SDL_DestroyWindow(d.window);
        d.window = nullptr;
        if (samples == 0) break;
    }
    if (!d.window || !d.gl) {
        error_ = std::string("cannot make a window with an OpenGL ES 3.0 context: ") + SDL_GetError();
        return;
    }
    if (!contextIsEs3()) {
        error_ = "the window's GL context is not OpenGL ES 3";
        return;
    }
#ifdef __EMSCRIPTEN__
    // The browser's frame callback paces the frames (and waiting would block the page).
    d.vsync = true;
#else
    // SDL returns 0 on success. If vsync is not wanted or is refused, d.vsync is false and present
    // does the pacing itself.
    d.vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!d.vsync) SDL_GL_SetSwapInterval(0);
#endif
    d.fixedFrame = o.fixedFrameTime;
    if (!o.contentDir.empty()) d.renderer.setContentDir(o.contentDir);
    d.updateSizes();
    d.lastCounter = SDL_GetPerformanceCounter();
    d.lastSwap = d.lastCounter;
    ok_ = true;

    // Comes after ok_ is set: without a sound device the platform still works, silently.
    if (o.audio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        d.audioInit = true;
        SDL_AudioSpec want{}, have{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = 1024;
        want.callback = &Impl::mix;
        want.userdata = &d;
        // No changes allowed: SDL converts if the hardware wants another format.
        d.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // SDL opens devices paused. From here mix runs and writes silence until attachAudio
        // supplies a module.
        if (d.device) SDL_PauseAudioDevice(d.device, 0);
    }
}

SdlPlatform::~SdlPlatform() {
    Impl& d = *impl_;
    // The link belongs to the runtime and may outlive this platform, so it must forget the Impl
    // about to be freed.
    if (d.link) d.link->owner_ = nullptr;
    // Closing the device ends the callbacks, which use the Impl through userdata.
    if (d.device) SDL_CloseAudioDevice(d.device);
    if (d.audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (d.gl) {
        releaseOffscreenContext();
        // The renderer's GL objects can be freed only with their context current, hence before the
        // context is deleted.
        SDL_GL_MakeCurrent(d.window, d.gl);
        d.renderer.release();
        SDL_GL_DeleteContext(d.gl);
    }
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::pollEvents(std::vector<InputEvent>& out) {
    if (!ok_) return false;
    Impl& d = *impl_;
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Done before translating, so mouse positions later in the same batch are scaled by the
        // new size.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) d.updateSizes();
        std::size_t before = out.size();
        if (!d.events.translate(e, out)) keepGoing = false;
        // Looks just at the events this SDL event added; out may already hold others. The last
        // focus change in the batch decides.
        for (std::size_t i = before; i < out.size(); ++i) {
            if (out[i].kind == InputEvent::Kind::FocusLost) d.paused = true;
            if (out[i].kind == InputEvent::Kind::FocusGained) d.paused = false;
        }
    }
    if (d.module) d.module->setPaused(d.paused);
    return keepGoing;
}

float SdlPlatform::frameTime() {
    Impl& d = *impl_;
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - d.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Updated in fixed-step mode too. Otherwise a 2 second stall yields 0.1, so the game slows
    // down instead of jumping.
    d.lastCounter = now;
    if (d.fixedFrame > 0.0f) return d.fixedFrame;
    return std::clamp(static_cast<float>(dt), kMinFrame, kMaxFrame);
}

void SdlPlatform::waitForEvents(int timeoutMs) {
    // A negative timeout would make SDL wait without limit; here it becomes 0.
    if (ok_) SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0));
}

glm::ivec2 SdlPlatform::screenSize() const {
    if (!ok_) return {1280, 720};
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void SdlPlatform::attachAudio(Runtime& rt) {
    Impl& d = *impl_;
    if (!d.device || d.link) return;
    auto* m = rt.findModule<AudioModule>();
    if (!m) return;
    auto link = std::make_unique<Impl::AudioLink>(&d);
    d.link = link.get();
    rt.addModule(std::move(link));
    // The pause state is set before the sound thread can see the module, so an unfocused start
    // makes no sound.
    m->setPaused(d.paused);
    d.setModule(m);
}

void SdlPlatform::detachAudio() {
    Impl& d = *impl_;
    d.setModule(nullptr);
    // The link object stays in the runtime but no longer acts; a later attachAudio adds a new one.
    if (d.link) d.link->owner_ = nullptr;
    d.link = nullptr;
}

bool SdlPlatform::audioOpen() const { return impl_->device != 0; }

Renderer& SdlPlatform::renderer() { return impl_->renderer; }

void SdlPlatform::present(Runtime& rt) {
    if (!ok_) return;
    Impl& d = *impl_;
    // Tried again on later frames while there is no link, so an audio module added late is still
    // picked up.
    if (!d.link) attachAudio(rt);
    releaseOffscreenContext();  // a picture taken meanwhile may have taken the thread
    SDL_GL_MakeCurrent(d.window, d.gl);
    if (!d.rendererTried) {
        d.rendererTried = true;
        std::string error;
        d.rendererOk = d.renderer.init(error);
        if (!d.rendererOk) rt.log().error("renderer: " + error);
    }
    glm::ivec2 size = screenSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (d.rendererOk) {
        d.renderer.render(rt, size);
    } else {
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    SDL_GL_SwapWindow(d.window);
    if (!d.vsync) {
        // No vsync: keep to about 60 frames per second instead of spinning.
        double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - d.lastSwap) / freq;
        // After 10 ms of work about 6.67 ms remain, and the cast cuts that to a 6 ms delay.
        if (spent < kPacedFrame) SDL_Delay(static_cast<Uint32>((kPacedFrame - spent) * 1000.0));
    }
    d.lastSwap = SDL_GetPerformanceCounter();
}

}  // namespace engine
