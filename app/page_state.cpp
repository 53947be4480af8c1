#include "app/page_state.h"

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "progression/savesystem.h"

namespace app {

namespace {
nlohmann::json vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }
}  // namespace

std::string describeForPage(engine::Runtime& rt, LoopCounts counts, const Autopilot* pilot, std::optional<int> exitCode) {
    nlohmann::json s;
    s["frames"] = counts.frames;
    s["presses"] = counts.presses;
    s["screen"] = {rt.screenSize().x, rt.screenSize().y};
    s["focused"] = rt.input().focused();
    engine::Scene* scene = rt.scene();
    s["scene"] = scene ? scene->buildIndex() : -1;
    s["sceneName"] = scene ? scene->name() : "";
    s["player"] = nullptr;
    s["camera"] = nullptr;
    if (scene) {
        if (engine::Object* player = scene->findPath("Player")) s["player"] = vec(player->worldPosition());
        if (engine::Camera* camera = scene->mainCamera())
            s["camera"] = {{"position", vec(camera->object().worldPosition())}, {"forward", vec(camera->object().forward())}};
    }
    // Interface elements on screen by name (the first of a name), as [left, top, right,
    // bottom] in drawable pixels from the top left, where a page's touch lands.
    nlohmann::json elements = nlohmann::json::object();
    if (scene)
        for (auto& object : scene->objects())
            if (auto* rect = object->activeInHierarchy() ? object->find<engine::UiRect>() : nullptr)
                if (!elements.contains(object->name())) {
                    engine::ScreenRect r = rect->screenRect(rt.screenSize());
                    elements[object->name()] = {r.min.x, rt.screenSize().y - r.max.y, r.max.x, rt.screenSize().y - r.min.y};
                }
    s["elements"] = elements;
    nlohmann::json unlocked = nlohmann::json::array();
    // Straight from the file (not the game's loader, which logs a missing file every call).
    auto bytes = rt.storage().read(game::savesystem::savePath(rt));
    if (auto record = bytes ? game::decodeRecord(*bytes) : std::nullopt)
        for (int level = 2; level <= 20; ++level)
            if (record->level(level) == 1) unlocked.push_back(level);
    s["unlocked"] = unlocked;
    s["autopilot"] = nullptr;
    if (pilot) s["autopilot"] = {{"finished", pilot->finished()}, {"succeeded", pilot->succeeded()}};
    s["exitCode"] = exitCode ? nlohmann::json(*exitCode) : nlohmann::json();
    return s.dump();
}

}  // namespace app
