// Frame rate of one scene drawn offscreen: frames per second of drawing alone (finished
// on the GPU each frame) and of whole frames (simulation + drawing), with the draw calls and
// triangles of a frame. Run it through bench/render/measure_fps.sh to get the software
// renderer on two cores, as the phone-class target is measured.
//
//   render_fps [--scene N | --generated] [--width W] [--height H] [--frames K] [--png FILE]
//              [--shadow-size TEXELS] [--samples N] [--render-scale auto|0.7..1]
//
// Frames are drawn as fast as they go, so with --render-scale auto the scale drops only
// where frames take longer than a 60 Hz display's period.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "bench/render/generated_level.h"
#include "engine/core/content_path.h"
#include "engine/core/runtime.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scenefile/scene_files.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: render_fps [--scene N | --generated] [--width W] [--height H] [--frames K] [--png FILE]\n"
                 "                  [--shadow-size TEXELS] [--samples N] [--render-scale auto|0.7..1]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int scene = -1, width = 1280, height = 720, frames = 300, shadowSize = engine::RenderSettings{}.shadowMapSize, samples = 0;
    std::string png;
    engine::RenderScaleSetting renderScale;  // full resolution unless asked
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--generated") scene = -1;
        else if (a == "--scene" && (v = next())) scene = std::atoi(v);
        else if (a == "--width" && (v = next())) width = std::atoi(v);
        else if (a == "--height" && (v = next())) height = std::atoi(v);
        else if (a == "--frames" && (v = next())) frames = std::atoi(v);
        else if (a == "--png" && (v = next())) png = v;
        else if (a == "--shadow-size" && (v = next())) shadowSize = std::atoi(v);
        else if (a == "--samples" && (v = next())) samples = std::atoi(v);
        else if (a == "--render-scale" && (v = next())) {
            std::string why;
            if (!engine::parseRenderScale(v, renderScale, why)) {
                std::fprintf(stderr, "render_fps: %s\n", why.c_str());
                return 2;
            }
        }
        else return usage();
    }
    if (width <= 0 || height <= 0 || frames <= 0) return usage();

    engine::Runtime rt(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/shapes-render-bench");
    app::installGame(rt);
    std::string error, what = "generated level";
    if (scene >= 0) {
        engine::setContentDir(app::findContentDir({}));
        rt.setSceneSource(engine::makeSceneSource(rt, app::findContentDir({})));
        if (!rt.loadSceneNow(scene, error)) {
            std::fprintf(stderr, "render_fps: cannot load scene %d: %s\n", scene, error.c_str());
            return 1;
        }
        what = "scene " + std::to_string(scene) + " (" + rt.scene()->name() + ")";
    } else {
        bench::buildGeneratedLevel(rt.newScene("generated level"));
    }
    rt.setScreenSize({static_cast<float>(width), static_cast<float>(height)});

    std::string how;
    if (!engine::ensureGlContext(error, &how)) {
        std::fprintf(stderr, "render_fps: %s\n", error.c_str());
        return 1;
    }
    engine::Renderer own;
    engine::Renderer* renderer = &own;
    engine::RenderSettings settings;
    settings.shadowMapSize = shadowSize;
    settings.renderScale = renderScale;
    engine::OffscreenTarget target;
    if (!own.init(error, settings) || !target.create(width, height, samples, error)) {
        std::fprintf(stderr, "render_fps: %s\n", error.c_str());
        return 1;
    }
    auto draw = [&] {
        target.bind();
        renderer->render(rt, {width, height});
        glFinish();
    };
    // Settle first: activation, the first physics steps, font glyphs and sprites.
    for (int i = 0; i < 10; ++i) {
        rt.frame(1.0f / 60.0f);
        draw();
    }
    using Clock = std::chrono::steady_clock;
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    double cpu0 = cpuNow();
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) draw();
    double drawSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    double drawCpu = cpuNow() - cpu0;
    auto t1 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        rt.frame(1.0f / 60.0f);
        draw();
    }
    double frameSeconds = std::chrono::duration<double>(Clock::now() - t1).count();
    const auto& stats = renderer->lastFrame();
    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("scene: %s\nsize: %dx%d\ncontext: %s (%s)\n", what.c_str(), width, height, how.c_str(), glRenderer ? glRenderer : "?");
    std::printf("draw only: %.1f frames per second (%.2f ms)\n", frames / drawSeconds, 1000.0 * drawSeconds / frames);
    std::printf("draw cpu: %.2f ms per frame (all threads)\n", 1000.0 * drawCpu / frames);
    std::printf("whole frame: %.1f frames per second (%.2f ms)\n", frames / frameSeconds, 1000.0 * frameSeconds / frames);
    std::printf("draw calls per frame: %d\ntriangles per frame: %lld\n", stats.drawCalls, stats.triangles);
    std::printf("render scale: %.2f (%s)\n", renderer->lastRenderScale(), renderScale.adaptive ? "adaptive" : "fixed");
    if (!png.empty()) {
        // The last frame as the bench drew it (at its render scale).
        std::vector<std::uint8_t> rgba;
        target.read(rgba);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        if (!engine::writePng(png, width, height, rgba, error)) {
            std::fprintf(stderr, "render_fps: %s\n", error.c_str());
            return 1;
        }
        std::printf("picture: %s\n", png.c_str());
    }
    return 0;
}
