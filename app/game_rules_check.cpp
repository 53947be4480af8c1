/*
 * Loads each chosen scene and looks through its objects for game components that lack what they
 * need. checkGameRules settles the list of scenes, from the content folder's scene list or through
 * scenesAmong for given files, and hands each distinct name to checkScene. That walks objects and
 * components and appends its findings to the error vector shared by the whole run, while shape-tag
 * findings go to the separate warnings vector.
 */
#include "app/game_rules_check.h"
#include "app/shape_tag_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "carry/carrier.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "puzzle/door_cue.h"
#include "puzzle/target_pad.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Climbs from the object to its root and puts each name in front, so a "Pad" whose parent is a
// root called "Door" gives "/Door/Pad".
std::string objectPath(const engine::Object& o) {
    std::string path;
    for (const engine::Object* p = &o; p; p = p->parent()) path = "/" + p->name() + path;
    return path;
}

// Looks at the object's own components only, not at its children. One trigger among several
// colliders is enough.
bool hasTrigger(const engine::Object& o) {
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<const engine::Collider*>(c.get()); col && col->isTrigger) return true;
    return false;
}

// The parameters the pad drives, in entry order, each once.
std::vector<std::string> drivenParameters(const game::TargetPad& pad) {
    // The linear search keeps the order of the entries, which a set would lose: entries driving A,
    // B, A give A, B.
    std::vector<std::string> out;
    for (const game::PadEntry& e : pad.entries())
        if (std::find(out.begin(), out.end(), e.parameter) == out.end()) out.push_back(e.parameter);
    return out;
}

// Only the first name goes without a leading comma: A and B come out as "A", "B" with their
// quotes, and an empty list as an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "\"" : ", \"") + n + "\"";
    return s;
}

// Why the pad's controller cannot drive its door, or "" when it can (or when the file
// cannot be read, which the content check reports).
std::string controllerProblem(const engine::Animator& animator, const std::vector<std::string>& driven) {
    if (animator.controller.empty()) return "its animation controller has no controller file, so it declares none of the parameters the pad drives (" + joined(driven) + ")";
    std::string error;
    auto controller = engine::loadController(animator.controller, error);
    if (!controller) return "";
    // One match is enough, so a pad that drives several parameters passes when the controller
    // declares a single one of them as a bool. A parameter of the right name but another type does
    // not count.
    for (auto& p : controller->parameters)
        if ((p.type == engine::ParamType::Bool) &&
            std::find(driven.begin(), driven.end(), p.name) != driven.end())
            return "";
    return "its controller " + animator.controller + " declares none of the bool parameters the pad drives (" + joined(driven) + ")";
}

void checkScene(engine::Runtime& rt, const std::string& contentDir, const std::string& file,
                std::vector<engine::SceneError>& errors, std::vector<engine::SceneError>* warnings) {
    engine::Scene scene(rt, file);
    // A scene that loads with errors is left before any rule runs, so it adds neither errors nor
    // shape-tag warnings here.
    if (!engine::loadSceneFile(rt, contentDir, file, scene).empty()) return;
    if (warnings) checkShapeTags(scene, file, *warnings);
    auto error = [&](const engine::Object& o, const std::string& what) {
        errors.push_back({file, "", 0, "object " + objectPath(o) + ": " + what});
    };
    for (auto& owned : scene.objects()) {
        const engine::Object& o = *owned;
        for (auto& c : o.components()) {
            // The casts below also match classes derived from the game types, so the message
            // carries the component's own type name.
            const std::string& cls = c->typeName();
            if (dynamic_cast<const game::DoorCue*>(c.get())) {
                if (!o.find<engine::AudioSource>()) error(o, "door cue " + cls + " has no AudioSource on its object");
            } else if (auto* pad = dynamic_cast<const game::TargetPad*>(c.get())) {
                auto* animator = o.find<engine::Animator>();
                if (!animator) error(o, "target pad " + cls + " has no Animator on its object");
                if (!hasTrigger(o)) error(o, "target pad " + cls + " has no trigger collider on its object");
                // The missing animator is already reported above; this test keeps the null pointer
                // from being dereferenced. The three pad tests are independent, so one pad can
                // yield two errors, for its animator and its trigger.
                if (animator)
                    if (std::string why = controllerProblem(*animator, drivenParameters(*pad)); !why.empty())
                        error(o, "target pad " + cls + ": " + why);
            } else if (auto* carrier = dynamic_cast<const game::Carrier*>(c.get())) {
                if (!carrier->Button3) error(o, "carry controller " + cls + " has no take button (Button3)");
                if (!carrier->Button4) error(o, "carry controller " + cls + " has no throw button (Button4)");
            }
        }
    }
}

// A given path as the content check takes it: relative to the content folder, or a path on
// disk inside it.
std::string contentRelative(const std::string& dir, const std::string& given) {
    std::error_code ec;
    // A relative path is tried under the content folder first, so when the same name exists both
    // there and under the working directory, the content file wins.
    const bool onDisk = fs::path(given).is_absolute() ||
                        (!fs::is_regular_file(fs::path(dir) / given, ec) && fs::is_regular_file(given, ec));
    if (onDisk) {
        // With content folder "content", the given "content/scenes/a.json" becomes
        // "scenes/a.json". A result that starts with ".." lies outside the folder and is not used.
        fs::path rel = fs::relative(fs::absolute(given, ec), fs::absolute(dir, ec), ec);
        if (!ec && !rel.empty() && rel.generic_string().rfind("..", 0) != 0) return rel.generic_string();
    }
    return given;
}

// The scene files to check among the given ones: scenes as they are, scene lists by their
// entries, prefabs and unreadable files not at all.
std::vector<std::string> scenesAmong(const std::string& dir, const std::vector<std::string>& given) {
    std::vector<std::string> scenes;
    for (auto& g : given) {
        const std::string file = contentRelative(dir, g);
        std::ifstream in(fs::path(dir) / file);
        // With exceptions turned off, a missing or malformed file parses to a discarded value,
        // which is not an object, so the next line skips it.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || doc.contains("prefab")) continue;
        if (!doc.contains("scenes")) {
            scenes.push_back(file);
            continue;
        }
        if (!doc["scenes"].is_array()) continue;
        // Entries are taken as written, without contentRelative, so a list names its scenes
        // relative to the content folder. Entries that are not strings are passed over.
        for (auto& s : doc["scenes"])
            if (s.is_string()) scenes.push_back(s.get<std::string>());
    }
    return scenes;
}

}  // namespace

std::vector<engine::SceneError> checkGameRules(engine::Runtime& rt, const std::string& contentDir,
                                               const std::vector<std::string>& files,
                                               std::vector<engine::SceneError>* warnings) {
    // Problems in reading the scene list land in `ignored` and are not returned to the caller.
    std::vector<engine::SceneError> ignored, errors;
    const std::vector<std::string> scenes =
        files.empty() ? engine::readSceneList(contentDir, ignored) : scenesAmong(contentDir, files);
    // A scene given directly and again through a list is checked once, at its first place;
    // otherwise its errors would appear twice. Names are compared as plain text.
    std::set<std::string> seen;
    for (auto& s : scenes)
        if (seen.insert(s).second) checkScene(rt, contentDir, s, errors, warnings);
    return errors;
}

}  // namespace app
