#include "app/game_app.h"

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

int runHeadless(const Options& o) {
    engine::Runtime rt(o.dataDir.empty() ? engine::Storage::defaultDataDir() : o.dataDir);
    installGame(rt);
    rt.setSceneSource(engine::makeSceneSource(rt, findContentDir(o)));
    std::string error;
    if (!rt.loadSceneNow(o.scene, error)) {
        std::fprintf(stderr, "game: cannot start scene %d: %s\n", o.scene, error.c_str());
        return 1;
    }
    engine::HeadlessPlatform platform;
    rt.setScreenSize(platform.screenSize());
    int frames = o.frames < 0 ? 600 : o.frames;
    std::vector<engine::InputEvent> events;
    for (int i = 0; i < frames && !rt.quitRequested(); ++i) {
        events.clear();
        platform.pollEvents(events);
        rt.frame(platform.frameTime(), events);
    }
    std::printf("headless run: %d frames of scene %d (%s)\n", frames, rt.scene() ? rt.scene()->buildIndex() : -1,
                rt.scene() ? rt.scene()->name().c_str() : "none");
    return 0;
}

}  // namespace

int run(const Options& o) {
    if (o.command == "check") return runCheck(o);
    if (o.command == "schema") return runSchema(o);
    return runHeadless(o);
}

}  // namespace app
