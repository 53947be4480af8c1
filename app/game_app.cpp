#include "app/game_app.h"

#include <optional>

#include "app/autopilot.h"
#include "engine/core/content_path.h"
#if SHAPES_HAVE_GL
#include "engine/render/screenshot.h"
#endif
#if SHAPES_HAVE_WINDOW
#include "engine/platform/sdl_platform.h"
#include "engine/render/renderer.h"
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
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.text().c_str());
    if (errors.empty()) std::printf("content check: no errors\n");
    else std::printf("content check: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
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

// Plays on `platform` until quit, the frame limit or the autopilot's verdict.
int play(const Options& o, engine::Runtime& rt, engine::Platform& platform) {
    std::optional<Autopilot> pilot;
    if (!o.autopilot.empty()) {
        std::string error;
        pilot = Autopilot::load(o.autopilot, error);
        if (!pilot) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            return 2;
        }
    }
    std::string error;
    if (!rt.loadSceneNow(o.scene, error)) {
        std::fprintf(stderr, "game: cannot start scene %d: %s\n", o.scene, error.c_str());
        return 1;
    }
    // Headless runs without a limit or a script stop after a short demo.
    int frames = o.frames >= 0 ? o.frames : (!platform.hasWindow() && !pilot ? 600 : -1);
    // A script that never ends (a stuck step) still ends: every step has a timeout, and this
    // bounds the whole run at 30 minutes of game time.
    const int hardLimit = 60 * 60 * 30;
    std::vector<engine::InputEvent> events;
    int frame = 0;
    for (; (frames < 0 || frame < frames) && frame < hardLimit && !rt.quitRequested(); ++frame) {
        events.clear();
        if (!platform.pollEvents(events)) break;
        if (pilot) pilot->beforeFrame(rt, events);
        rt.setScreenSize(platform.screenSize());
        rt.frame(platform.frameTime(), events);
        platform.present(rt);
        if (pilot) {
            pilot->afterFrame(rt);
            if (pilot->finished()) break;
        }
    }
    if (!platform.hasWindow() && !pilot)
        std::printf("headless run: %d frames of scene %d (%s)\n", frame, rt.scene() ? rt.scene()->buildIndex() : -1,
                    rt.scene() ? rt.scene()->name().c_str() : "none");
    int code = 0;
    if (pilot && !pilot->finished()) {
        std::printf("autopilot: stopped after %d frames before the script ended\n", frame);
        code = 1;
    } else if (pilot && !pilot->succeeded()) {
        code = 1;
    }
    if (!o.screenshot.empty()) {
#if SHAPES_HAVE_GL
        std::string why;
        glm::ivec2 size(o.width ? o.width : 1280, o.height ? o.height : 720);
        if (!engine::renderScreenshot(rt, size.x, size.y, o.screenshot, why)) {
            std::fprintf(stderr, "game: cannot write the screenshot: %s\n", why.c_str());
            return code ? code : 1;
        }
        std::printf("screenshot: %s (%dx%d)\n", o.screenshot.c_str(), size.x, size.y);
#else
        std::fprintf(stderr, "game: this build has no renderer, so it cannot take screenshots\n");
        return code ? code : 1;
#endif
    }
    return code;
}

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int runGame(const Options& o) {
    engine::Runtime rt(o.dataDir.empty() ? engine::Storage::defaultDataDir() : o.dataDir);
    installGame(rt);
    rt.setSceneSource(engine::makeSceneSource(rt, findContentDir(o)));
    // A screenshot run renders offscreen at the end; it needs no window.
    bool wantWindow = !o.headless && o.screenshot.empty() && (o.windowed || displayAvailable());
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

}  // namespace

int run(const Options& o) {
    engine::setContentDir(findContentDir(o));
    if (o.command == "check") return runCheck(o);
    if (o.command == "schema") return runSchema(o);
    return runGame(o);
}

}  // namespace app
