#include "app/autopilot.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"

namespace app {

namespace {

using engine::InputEvent;
using Json = nlohmann::json;

// Backend finger slots the autopilot uses; the engine turns them into touch identifiers.
constexpr int kStickFinger = 100;
constexpr int kTapFinger = 101;
constexpr int kDragFinger = 102;
constexpr int kTapFrames = 3;  // a press must last past a frame boundary to be seen

std::string fmt(glm::vec3 p) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return b;
}

engine::Object* findActiveNamed(engine::Scene& s, const std::string& name) {
    for (auto& o : s.objects())
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

template <class T>
T* findFirst(engine::Scene& s) {
    for (auto& o : s.objects())
        if (o->activeInHierarchy())
            if (auto* c = o->find<T>()) return c;
    return nullptr;
}

engine::Object* player(engine::Runtime& rt) { return rt.scene() ? rt.scene()->findWithTag("Player") : nullptr; }

bool isHeld(engine::Object* item) {
    for (auto* p = item ? item->parent() : nullptr; p; p = p->parent())
        if (p->name() == "CarryParent") return true;
    return false;
}

glm::vec2 xz(glm::vec3 v) { return {v.x, v.z}; }

}  // namespace

std::optional<Autopilot> Autopilot::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
    Autopilot a;
    a.name_ = doc.value("name", path);
    if (doc.contains("goal")) {
        std::string flag = doc["goal"].value("flag", "");
        auto dot = flag.find('.');
        if (dot == std::string::npos) {
            error = path + ": goal.flag must be 'class.value', not '" + flag + "'";
            return std::nullopt;
        }
        a.goalOwner_ = flag.substr(0, dot);
        a.goalName_ = flag.substr(dot + 1);
    }
    if (doc.contains("expect")) {
        const Json& ex = doc["expect"];
        if (ex.contains("cues"))
            for (auto& [k, v] : ex["cues"].items()) a.expectCues_[k] = v.get<int>();
        a.expectHeartsLost_ = ex.value("heartsLost", 0);
    }
    static const char* kinds[] = {"walk", "carryTo", "take", "throw", "wait", "drag", "tap",
                                  "waitScene", "expectActive", "expectInactive", "expectSave"};
    if (!doc.contains("steps") || !doc["steps"].is_array()) {
        error = path + ": 'steps' must be a list";
        return std::nullopt;
    }
    int i = 0;
    for (const Json& s : doc["steps"]) {
        Step step;
        step.script = s;
        for (const char* k : kinds)
            if (s.contains(k)) step.kind = k;
        if (step.kind.empty()) {
            error = path + ": step " + std::to_string(i) + " has no known action";
            return std::nullopt;
        }
        float def = step.kind == "take" || step.kind == "throw" ? 4.0f : 25.0f;
        step.timeout = s.value("timeout", def);
        a.steps_.push_back(std::move(step));
        ++i;
    }
    return a;
}

void Autopilot::note(const std::string& line) {
    journal_.push_back(line);
    std::printf("autopilot: %s\n", line.c_str());
    std::fflush(stdout);
}

std::string Autopilot::describe(const Step& s) const { return s.kind + " " + s.script[s.kind].dump(); }

std::string Autopilot::where(engine::Runtime& rt) const {
    engine::Object* p = player(rt);
    return p ? "character at " + fmt(p->worldPosition()) : "no character in the scene";
}

void Autopilot::fail(engine::Runtime& rt, const std::string& why) {
    note("FAILED at step " + std::to_string(current_ + 1) + " (" + describe(steps_[current_]) + "): " + why + "; " +
         where(rt));
    finished_ = true;
    succeeded_ = false;
}

void Autopilot::releaseJoystick(std::vector<InputEvent>& events) {
    if (!stickDown_) return;
    events.push_back(InputEvent::up(kStickFinger, stickCenter_));
    stickDown_ = false;
}

bool Autopilot::walkToward(engine::Runtime& rt, glm::vec2 target, float within, bool byCarryPoint,
                           std::vector<InputEvent>& events) {
    engine::Object* p = player(rt);
    if (!p) return false;
    engine::Object* probe = p;
    if (byCarryPoint) {
        probe = p->findChild("CarryParent/CarryPoint");
        if (!probe) return false;
    }
    glm::vec2 d = target - xz(probe->worldPosition());
    float dist = glm::length(d);
    if (dist <= within) {
        releaseJoystick(events);
        return true;
    }
    auto* stick = findFirst<engine::Joystick>(*rt.scene());
    auto* rect = stick ? stick->object().find<engine::UiRect>() : nullptr;
    auto* cam = rt.scene()->mainCamera();
    if (!rect || !cam) return false;
    engine::ScreenRect r = rect->screenRect(rt.screenSize());
    float radius = std::min(r.size().x, r.size().y) * 0.5f;
    glm::vec2 f = engine::safeNormalize(xz(cam->object().forward()));
    glm::vec2 right = engine::safeNormalize(xz(cam->object().right()));
    glm::vec2 dn = d / dist;
    glm::vec2 v = engine::safeNormalize(glm::vec2(glm::dot(dn, right), glm::dot(dn, f)));
    float m = glm::clamp(dist / 2.0f, 0.3f, 1.0f);
    if (!stickDown_) {
        stickCenter_ = r.center();
        events.push_back(InputEvent::down(kStickFinger, stickCenter_));
        stickDown_ = true;
    }
    events.push_back(InputEvent::move(kStickFinger, stickCenter_ + v * (m * radius * 0.95f)));
    return false;
}

bool Autopilot::tapElement(engine::Runtime& rt, const std::string& path, std::vector<InputEvent>& events) {
    if (!tapDown_) {
        engine::Object* o = path.find('/') != std::string::npos ? rt.scene()->findPath(path.substr(path[0] == '/' ? 1 : 0))
                                                                : findActiveNamed(*rt.scene(), path);
        if (!o || !o->activeInHierarchy()) return false;
        auto* rect = o->find<engine::UiRect>();
        if (!rect) return false;
        tapAt_ = rect->screenRect(rt.screenSize()).center();
        events.push_back(InputEvent::down(kTapFinger, tapAt_));
        tapDown_ = true;
        tapHeld_ = 0;
        return false;
    }
    if (++tapHeld_ < kTapFrames) return false;
    events.push_back(InputEvent::up(kTapFinger, tapAt_));
    tapDown_ = false;
    return true;
}

void Autopilot::startStep(engine::Runtime&) {
    stepStarted_ = true;
    stepTime_ = 0.0f;
    stepFrames_ = 0;
    dragDone_ = 0.0f;
    tapped_ = false;
    note("step " + std::to_string(current_ + 1) + ": " + describe(steps_[current_]));
}

bool Autopilot::runStep(engine::Runtime& rt, std::vector<InputEvent>& events) {
    const Step& s = steps_[current_];
    const Json& arg = s.script[s.kind];
    if (s.kind == "walk" || s.kind == "carryTo") {
        if (!arg.is_array() || arg.size() != 2) {
            fail(rt, "needs [x, z]");
            return false;
        }
        glm::vec2 t(arg[0].get<float>(), arg[1].get<float>());
        float within = s.script.value("within", s.kind == "walk" ? 0.6f : 0.3f);
        return walkToward(rt, t, within, s.kind == "carryTo", events);
    }
    if (s.kind == "take" || s.kind == "throw") {
        // Tap the button, then (when an item is named) wait until it is held or let go.
        if (!tapped_) {
            tapped_ = tapElement(rt, s.kind == "take" ? "Take" : "Throw", events);
            return false;
        }
        if (!arg.is_string()) return true;
        engine::Object* item = findActiveNamed(*rt.scene(), arg.get<std::string>());
        if (!item) item = rt.scene()->findPath(arg.get<std::string>());
        return item && isHeld(item) == (s.kind == "take");
    }
    if (s.kind == "wait") return stepTime_ >= arg.get<float>();
    if (s.kind == "drag") {
        engine::Object* field = findActiveNamed(*rt.scene(), "TouchField");
        auto* rect = field ? field->find<engine::UiRect>() : nullptr;
        if (!rect) return false;
        float total = arg.get<float>();
        if (stepFrames_ == 1) {
            dragFrom_ = rect->screenRect(rt.screenSize()).center();
            events.push_back(InputEvent::down(kDragFinger, dragFrom_));
            return false;
        }
        float per = total / 20.0f;
        if (std::abs(dragDone_) < std::abs(total)) {
            dragDone_ += per;
            events.push_back(InputEvent::move(kDragFinger, dragFrom_ + glm::vec2(dragDone_, 0)));
            return false;
        }
        events.push_back(InputEvent::up(kDragFinger, dragFrom_ + glm::vec2(dragDone_, 0)));
        return true;
    }
    if (s.kind == "tap") return tapElement(rt, arg.get<std::string>(), events);
    if (s.kind == "waitScene") return rt.scene() && rt.scene()->buildIndex() == arg.get<int>() && stepFrames_ > 1;
    if (s.kind == "expectActive" || s.kind == "expectInactive") {
        std::string path = arg.get<std::string>();
        engine::Object* o = rt.scene()->findPath(path.substr(!path.empty() && path[0] == '/' ? 1 : 0));
        if (!o) {
            fail(rt, "no object " + path);
            return false;
        }
        // The object's own flag: a lock counts as shown even while its panel is closed.
        bool want = s.kind == "expectActive";
        if (o->activeSelf() != want) {
            fail(rt, path + (want ? " is inactive" : " is active"));
            return false;
        }
        return true;
    }
    if (s.kind == "expectSave") {
        std::string file = rt.storage().dataPath() + "/unlocklevel.levels";
        auto bytes = rt.storage().read(file);
        if (!bytes || bytes->size() != 395) {
            fail(rt, "no 395-byte save file at " + file);
            return false;
        }
        for (auto& [key, want] : arg.items()) {
            int level = std::atoi(key.c_str() + 6);  // "levvelN"
            if (key.rfind("levvel", 0) != 0 || level < 2 || level > 20) {
                fail(rt, "unknown save field " + key);
                return false;
            }
            std::size_t at = 318 + 4 * static_cast<std::size_t>(level - 2);
            std::int32_t v = static_cast<std::int32_t>((*bytes)[at] | ((*bytes)[at + 1] << 8) | ((*bytes)[at + 2] << 16) |
                                                       (static_cast<std::uint32_t>((*bytes)[at + 3]) << 24));
            if (v != want.get<int>()) {
                fail(rt, "save file holds " + key + " = " + std::to_string(v));
                return false;
            }
        }
        return true;
    }
    return true;
}

void Autopilot::beforeFrame(engine::Runtime& rt, std::vector<InputEvent>& events) {
    if (finished_ || !rt.scene()) return;
    if (current_ >= steps_.size()) return;
    // A new scene's controls are activated in its first frame; touch them after that.
    if (rt.scene()->buildIndex() != lastScene_ || sceneFrames_ < 2) return;
    if (!stepStarted_) startStep(rt);
    ++stepFrames_;
    if (runStep(rt, events)) {
        if (finished_) return;
        releaseJoystick(events);
        ++current_;
        stepStarted_ = false;
        stepTime_ = 0.0f;
        return;
    }
    if (finished_) return;
    if (stepTime_ > steps_[current_].timeout) {
        releaseJoystick(events);
        fail(rt, "not finished after " + std::to_string(static_cast<int>(steps_[current_].timeout)) + " s");
    }
}

void Autopilot::watch(engine::Runtime& rt) {
    engine::Scene* scene = rt.scene();
    if (!scene) return;
    ++sceneFrames_;
    if (scene->buildIndex() != lastScene_ || scene != lastScenePtr_) {
        lastScene_ = scene->buildIndex();
        lastScenePtr_ = scene;
        sceneFrames_ = 0;
        stickDown_ = false;
        tapDown_ = false;
        sourcePlays_.clear();
        lastHealth_ = -1000;
        note("scene " + std::to_string(lastScene_) + " (" + scene->name() + ")");
    }
    // Door cue sounds: the audio source on the object of each cue class named in the script.
    for (auto& o : scene->objects())
        for (auto& c : o->components()) {
            if (!expectCues_.count(c->typeName())) continue;
            auto* src = o->find<engine::AudioSource>();
            if (!src) continue;
            int& seen = sourcePlays_[src];
            while (seen < src->playCount()) {
                ++seen;
                ++cueCounts_[c->typeName()];
                note("door cue " + c->typeName() + " sounded");
            }
        }
    double h = 0;
    if (engine::readClassValue("healthplayer", "health", h)) {
        int health = static_cast<int>(h);
        if (lastHealth_ != -1000 && health < lastHealth_) {
            heartsLost_ += lastHealth_ - health;
            note("heart lost, " + std::to_string(health) + " left");
        }
        lastHealth_ = health;
    }
    engine::forEachClassValue([&](const char* owner, const char* name, double v) {
        std::string o(owner);
        if (o.rfind("unlocklevel", 0) != 0) return;
        std::string key = o + "." + name;
        double& last = flags_[key];
        if (v != last && v != 0) note("unlock flag " + key + " raised");
        last = v;
    });
}

void Autopilot::afterFrame(engine::Runtime& rt) {
    if (finished_) return;
    stepTime_ += rt.time().unscaledFrame();
    watch(rt);
    if (current_ < steps_.size()) return;
    bool goal = true;
    if (!goalOwner_.empty()) {
        double v = 0;
        goal = engine::readClassValue(goalOwner_, goalName_, v) && v != 0;
    }
    if (!goal) {
        if (stepTime_ > 5.0f) {
            current_ = steps_.size() - 1;
            fail(rt, "all steps done but " + goalOwner_ + "." + goalName_ + " is not raised");
        }
        return;
    }
    finished_ = true;
    succeeded_ = true;
    for (auto& [cue, want] : expectCues_) {
        int got = cueCounts_[cue];
        if (got < want) {
            note("expected door cue " + cue + " to sound " + std::to_string(want) + " time(s), heard " + std::to_string(got));
            succeeded_ = false;
        }
    }
    if (heartsLost_ > expectHeartsLost_) {
        note("lost " + std::to_string(heartsLost_) + " heart(s), the solution allows " + std::to_string(expectHeartsLost_));
        succeeded_ = false;
    }
    note(succeeded_ ? "SOLVED " + name_ : "FAILED " + name_);
}

}  // namespace app
