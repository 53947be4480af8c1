#include "app/game_app.h"

#include <memory>
#include <optional>
#include <vector>

#include "app/autopilot.h"
#include "app/game_rules_check.h"
#include "app/input_recording.h"
#include "app/quit_signals.h"
#include "app/state_hash.h"
#include "engine/core/content_path.h"
#if SHAPES_HAVE_GL
#include "engine/render/screenshot.h"
#endif
#if SHAPES_HAVE_WINDOW
#include "engine/platform/sdl_platform.h"
#include "engine/render/renderer.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/page_state.h"
#include "engine/platform/browser_page.h"
#endif
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "carry/register.h"
#include "engine/core/platform.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/scenefile/scene_files.h"
#include "hazards/register.h"
#include "player/register.h"
#include "progression/register.h"
#include "puzzle/register.h"

#ifndef SHAPES_DEFAULT_CONTENT_DIR
#define SHAPES_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

void installGame(engine::Runtime& rt) {
    engine::installEngine(rt);
    auto& reg = rt.registry();
    game::registerPlayerComponents(reg);
    game::registerCarryComponents(reg);
    game::registerPuzzleComponents(reg);
    game::registerHazardsComponents(reg);
    game::registerProgressionComponents(reg);
}

std::string findContentDir(const Options& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    if (const char* e = std::getenv("SHAPES_CONTENT_DIR"); e && *e) return e;
    return SHAPES_DEFAULT_CONTENT_DIR;
}

namespace {

int runCheck(const Options& o) {
    engine::Runtime rt(o.dataDir.empty() ? engine::Storage::defaultDataDir() : o.dataDir);
    installGame(rt);
    auto errors = engine::checkContent(rt, findContentDir(o), o.files);
    std::vector<engine::SceneError> warnings;
    for (auto& e : checkGameRules(rt, findContentDir(o), o.files, &warnings)) errors.push_back(std::move(e));
    // Warnings are printed, but only errors fail the check.
    for (auto& w : warnings) std::fprintf(stderr, "%s\n", w.text().c_str());
    // A file past the cap lists its first errors and counts the rest in one line.
    std::size_t count = 0;
    for (auto& e : errors) {
        std::fprintf(stderr, "%s\n", e.text().c_str());
        count += e.more > 0 ? e.more : 1;
    }
    if (errors.empty()) std::printf("content check: no errors\n");
    else std::printf("content check: %zu error%s\n", count, count == 1 ? "" : "s");
    return errors.empty() ? 0 : 1;
}

int runSchema(const Options& o) {
    engine::Runtime rt(o.dataDir.empty() ? engine::Storage::defaultDataDir() : o.dataDir);
    installGame(rt);
    std::string schema = engine::makeSchema(rt.registry());
    if (o.output.empty()) {
        std::fputs(schema.c_str(), stdout);
        return 0;
    }
    FILE* f = std::fopen(o.output.c_str(), "wb");
    if (!f || std::fwrite(schema.data(), 1, schema.size(), f) != schema.size()) {
        std::fprintf(stderr, "game: cannot write %s\n", o.output.c_str());
        if (f) std::fclose(f);
        return 1;
    }
    std::fclose(f);
    return 0;
}

constexpr float kScriptFrame = 1.0f / 60.0f;
#ifndef __EMSCRIPTEN__
constexpr int kIdleWaitMs = 250;
#endif

// One run of the game on a platform: start, one frame at a time, and the exit code at the
// end. The desktop loops over frame(); the browser calls it from its frame callback.
class PlaySession {
public:
    PlaySession(const Options& o, engine::Runtime& rt, engine::Platform& platform, int startScene)
        : o_(o), rt_(rt), platform_(platform), startScene_(startScene) {}

    /// Opens the recording, loads the autopilot and the first scene. An exit code when that
    /// failed, else nothing.
    std::optional<int> start() {
        if (!o_.record.empty()) {
            std::string error;
            if (!(recorder_ = InputRecorder::open(o_.record, startScene_, error))) {
                std::fprintf(stderr, "game: %s\n", error.c_str());
                return 1;
            }
        }
        if (!o_.autopilot.empty()) {
            std::string error;
            pilot_ = Autopilot::load(o_.autopilot, error);
            if (!pilot_) {
                std::fprintf(stderr, "game: %s\n", error.c_str());
                return 2;
            }
        }
        std::string error;
        if (!rt_.loadSceneNow(startScene_, error)) {
            std::fprintf(stderr, "game: cannot start scene %d: %s\n", startScene_, error.c_str());
            return 1;
        }
        // Headless runs without a limit or a script stop after a short demo; a replay runs
        // as long as its recording.
        limit_ = o_.frames >= 0 ? o_.frames : (!platform_.hasWindow() && !pilot_ && o_.replay.empty() ? 600 : -1);
        return std::nullopt;
    }

    /// Runs one frame (drawn when `draw`). False once the run is over.
    bool frame(bool draw = true) {
        // A script that never ends (a stuck step) still ends: every step has a timeout, and
        // this bounds the whole run at two hours of game time (the twenty levels played one after
        // the other take about an hour).
        const int hardLimit = 60 * 60 * 120;
        if ((limit_ >= 0 && frame_ >= limit_) || frame_ >= hardLimit || rt_.quitRequested()) return false;
        events_.clear();
        if (quitSignalled() || !platform_.pollEvents(events_)) return false;  // SIGTERM/SIGINT, window closed
        for (auto& e : events_) presses_ += e.kind == engine::InputEvent::Kind::PointerDown;
#ifndef __EMSCRIPTEN__
        // Paused or hidden in a window: once that state is on screen, no frame runs or is
        // drawn until something happens; the platform sleeps meanwhile. A script never waits
        // (nobody sends it events), nor does a headless run. (A browser stops calling a
        // hidden page's frames by itself.)
        if (idleFrameDrawn_ && idle() && events_.empty()) {
            platform_.waitForEvents(kIdleWaitMs);  // wakes for a signal's check now and then
            return true;
        }
#endif
        if (pilot_) {
            // A watched script plays on when the window loses the focus, as a headless one
            // would: the game never hears of it (no auto-pause, no let-go of its fingers).
            std::erase_if(events_, [](const engine::InputEvent& e) {
                return e.kind == engine::InputEvent::Kind::FocusLost || e.kind == engine::InputEvent::Kind::FocusGained;
            });
            pilot_->beforeFrame(rt_, events_);
        }
        const glm::ivec2 size = platform_.screenSize();
        // A script plays at fixed 1/60 s frames in a window too, so a watched run does what
        // the headless one does whatever the display's rate; vsync still paces it.
        const float dt = pilot_ ? kScriptFrame : platform_.frameTime();
        if (recorder_) recorder_->frame(dt, size, events_);
        rt_.setScreenSize(size);
        rt_.frame(dt, events_);
        if (draw) platform_.present(rt_);
        idleFrameDrawn_ = idle();
        ++frame_;
        if (o_.stateHashEvery > 0 && frame_ % o_.stateHashEvery == 0)
            std::printf("state-hash frame %d: %016llx\n", frame_, static_cast<unsigned long long>(stateHash(rt_)));
        if (pilot_) {
            pilot_->afterFrame(rt_);
            if (pilot_->finished()) return false;
        }
        return true;
    }

    /// The exit code, after writing the screenshot if one was asked for.
    int finish() {
        // One quit path for every end (it has run already when the Quit button ended the loop).
        rt_.runQuitPath();
        if (!platform_.hasWindow() && !pilot_)
            std::printf("headless run: %d frames of scene %d (%s)\n", frame_, rt_.scene() ? rt_.scene()->buildIndex() : -1,
                        rt_.scene() ? rt_.scene()->name().c_str() : "none");
        int code = 0;
        if (pilot_ && !pilot_->finished()) {
            std::printf("autopilot: stopped after %d frames before the script ended\n", frame_);
            code = 1;
        } else if (pilot_ && !pilot_->succeeded()) {
            code = 1;
        }
        if (!o_.screenshot.empty()) {
#if SHAPES_HAVE_GL
            std::string why;
            glm::ivec2 size(o_.width ? o_.width : 1280, o_.height ? o_.height : 720);
            if (!engine::renderScreenshot(rt_, size.x, size.y, o_.screenshot, why)) {
                std::fprintf(stderr, "game: cannot write the screenshot: %s\n", why.c_str());
                return code ? code : 1;
            }
            std::printf("screenshot: %s (%dx%d)\n", o_.screenshot.c_str(), size.x, size.y);
#else
            std::fprintf(stderr, "game: this build has no renderer, so it cannot take screenshots\n");
            return code ? code : 1;
#endif
        }
        return code;
    }

    int frames() const { return frame_; }
    /// Presses (touches and mouse buttons going down) the platform has delivered so far.
    long presses() const { return presses_; }
    const Autopilot* pilot() const { return pilot_ ? &*pilot_ : nullptr; }

private:
    bool idle() const {
        return !pilot_ && platform_.hasWindow() && (rt_.time().scale == 0.0f || !rt_.input().focused());
    }

    const Options& o_;
    engine::Runtime& rt_;
    engine::Platform& platform_;
    int startScene_;
    std::unique_ptr<InputRecorder> recorder_;
    std::optional<Autopilot> pilot_;
    std::vector<engine::InputEvent> events_;
    int limit_ = -1;
    int frame_ = 0;
    long presses_ = 0;
    bool idleFrameDrawn_ = false;
};

#ifdef __EMSCRIPTEN__
// The browser: its frame callback drives the session, so everything the session uses lives
// as long as the page. An autopilot keeps the fixed 1/60 s frames of the headless runs, so
// it plays exactly as the native tests do.
int runGame(const Options& o) {
    auto* options = new Options(o);
    auto* rt = new engine::Runtime(o.dataDir.empty() ? engine::Storage::defaultDataDir() : o.dataDir);
    installGame(*rt);
    rt->setSceneSource(engine::makeSceneSource(*rt, findContentDir(o)));
    engine::browser::keepSavesInBrowserStorage();
    engine::WindowOptions w;
    w.contentDir = findContentDir(o);
    if (!o.autopilot.empty()) w.fixedFrameTime = 1.0f / 60.0f;
    // The renderer's adaptive render scale is on by default in the browser build: a phone's
    // browser draws at the full device pixel ratio.
    auto* window = new engine::SdlPlatform(w);
    if (!window->ok()) {
        std::fprintf(stderr, "game: this browser cannot draw the game (it needs WebGL 2): %s\n", window->error().c_str());
        engine::browser::publishState(describeForPage(*rt, {}, nullptr, 1));
        return 1;
    }
    auto* session = new PlaySession(*options, *rt, *window, o.scene);
    if (auto failed = session->start()) {
        engine::browser::publishState(describeForPage(*rt, {}, nullptr, *failed));
        return *failed;
    }
    engine::browser::runFrameLoop([=] {
        bool going = true;
        for (int i = 0; i < options->framesPerDraw && going; ++i) going = session->frame(i == options->framesPerDraw - 1);
        std::optional<int> code;
        if (!going) code = session->finish();
        engine::browser::publishState(describeForPage(*rt, {session->frames(), session->presses()}, session->pilot(), code));
        return going;
    });
    return 0;
}
#else
// Plays on `platform` until quit, the frame limit or the autopilot's verdict, starting in
// `startScene`.
int playFrom(const Options& o, engine::Runtime& rt, engine::Platform& platform, int startScene) {
    PlaySession session(o, rt, platform, startScene);
    if (auto failed = session.start()) return *failed;
    int n = o.framesPerDraw;
    for (bool going = true; going;)
        for (int i = 0; i < n && going; ++i) going = session.frame(i == n - 1);
    return session.finish();
}

}  // namespace

int play(const Options& o, engine::Runtime& rt, engine::Platform& platform) { return playFrom(o, rt, platform, o.scene); }

namespace {

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Plays a recorded run back headless: its scene, frame lengths, sizes and input.
int runReplay(const Options& o) {
    auto text = engine::readTextFile(o.replay);
    std::string error;
    std::optional<Recording> recording;
    if (!text) error = "cannot read " + o.replay;
    else recording = readRecording(*text, error);
    if (!recording) {
        std::fprintf(stderr, "game: the recording %s: %s\n", o.replay.c_str(), error.c_str());
        return 2;
    }
    engine::Runtime rt(o.dataDir.empty() ? engine::Storage::defaultDataDir() : o.dataDir);
    rt.storage().claimFolder();
    installGame(rt);
    rt.setSceneSource(engine::makeSceneSource(rt, findContentDir(o)));
    const int scene = recording->scene;
    ReplayPlatform platform(std::move(*recording));
    return playFrom(o, rt, platform, scene);
}

int runGame(const Options& o) {
    installQuitSignals();
    if (!o.replay.empty()) return runReplay(o);
    engine::Runtime rt(o.dataDir.empty() ? engine::Storage::defaultDataDir() : o.dataDir);
    // A second copy of the game on the same folder plays, but saves nothing (it says so).
    rt.storage().claimFolder();
    installGame(rt);
    rt.setSceneSource(engine::makeSceneSource(rt, findContentDir(o)));
    // A screenshot run renders offscreen at the end; it needs no window.
    bool wantWindow = !o.headless && o.screenshot.empty() && (o.windowed || displayAvailable());
    if (!o.headless && o.screenshot.empty() && !o.windowed && !displayAvailable() && o.autopilot.empty() && o.frames < 0)
        std::fprintf(stderr, "game: no display here, so this is a short headless demo; on a desktop the game opens a window (--help lists the options)\n");
#if SHAPES_HAVE_WINDOW
    if (wantWindow) {
        engine::WindowOptions w;
        w.size = glm::ivec2(o.width, o.height);
        w.fullscreen = o.fullscreen;
        w.contentDir = findContentDir(o);
        engine::SdlPlatform window(w);
        if (o.renderScale) window.renderer().setRenderScale(*o.renderScale);
        if (window.ok()) return play(o, rt, window);
        if (o.windowed) {
            std::fprintf(stderr, "game: cannot open a window: %s\n", window.error().c_str());
            return 1;
        }
        std::fprintf(stderr, "game: no window (%s); running headless\n", window.error().c_str());
    }
#else
    if (o.windowed) {
        std::fprintf(stderr, "game: this build has no desktop backend; run with --headless\n");
        return 1;
    }
#endif
    (void)wantWindow;
    engine::HeadlessPlatform platform(glm::ivec2(o.width ? o.width : 1280, o.height ? o.height : 720));
    return play(o, rt, platform);
}
#endif

}  // namespace

int run(const Options& o) {
    engine::setContentDir(findContentDir(o));
    if (o.command == "check") return runCheck(o);
    if (o.command == "schema") return runSchema(o);
    return runGame(o);
}

}  // namespace app
