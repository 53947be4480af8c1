/*
 * Turns a JSON script into touch events and judges the run by what the game does with them. parse
 * rejects a malformed script up front; after that beforeFrame and afterFrame must be called in
 * turn around each runtime frame. beforeFrame works on one step at a time and calls it again,
 * frame after frame, until it reports done, so progress inside a step lives in members. afterFrame
 * advances the step clock and updates the hearts, cue counts and scene age that later frames rely
 * on. A failed step sets finished_, which both calls test first.
 */
#include "app/autopilot.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "carry/carrier.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/class_value.h"
#include "engine/core/registry.h"
#include "engine/core/json_reader.h"
#include "engine/core/runtime.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"
#include "progression/savesystem.h"

namespace app {

namespace {

using engine::InputEvent;
using Json = nlohmann::json;

// Backend finger slots the autopilot uses; the engine turns them into touch identifiers.
constexpr int kStickFinger = 100;
// Stick, tap and drag have slots of their own because a drag with "walking" keeps two fingers down
// together.
constexpr int kTapFinger = 101;
constexpr int kDragFinger = 102;
constexpr int kTapFrames = 3;  // a press must last past a frame boundary to be seen

// Two decimals per coordinate, for journal lines; snprintf cuts a text that would overrun the
// buffer and still terminates it.
std::string fmt(glm::vec3 p) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return b;
}

// With several active objects of the same name, the first in the scene's object order wins.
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

// Null both without a scene and without a tagged object, so a non-null result also tells the
// caller that rt.scene() exists.
engine::Object* player(engine::Runtime& rt) { return rt.scene() ? rt.scene()->findWithTag("Player") : nullptr; }

// The shape a take or throw step names: an item of a carry controller comes first, so a
// decoration that happens to share the shape's name (a beacon's "Star") is never mistaken
// for it; then any active object of that name, then a path.
engine::Object* findItemNamed(engine::Scene& s, const std::string& name) {
    // The carrier's own object may be inactive here; the item it refers to must be active. The
    // path lookup at the end makes no active check.
    for (auto& o : s.objects())
        for (const auto& c : o->components())
            if (auto* carrier = dynamic_cast<game::Carrier*>(c.get()))
                if (engine::Object* item = carrier->item.get(); item && item->name() == name && item->activeInHierarchy())
                    return item;
    if (engine::Object* o = findActiveNamed(s, name)) return o;
    return s.findPath(name);
}

// The search starts at the parent and climbs to the root, so an item nested several levels below
// "CarryParent" counts as held. A null item counts as not held.
bool isHeld(engine::Object* item) {
    for (auto* p = item ? item->parent() : nullptr; p; p = p->parent())
        if (p->name() == "CarryParent") return true;
    return false;
}

// Drops the height: the result's y holds the world z, which is how the script's [x, z] pairs are
// stored too.
glm::vec2 xz(glm::vec3 v) { return {v.x, v.z}; }

}  // namespace

// Looks the orbit input up by its two field names through the reflection data, not by component
// class. On false neither output is written, so callers must test the result before they use the
// numbers.
bool Autopilot::orbitAngle(engine::Runtime& rt, float& degrees, float& perPixel) const {
    engine::Object* p = player(rt);
    if (!p) return false;
    for (const auto& c : p->components()) {
        const engine::ComponentType* type = c->type();
        const engine::FieldInfo* angle = type ? type->field("CameraAngle") : nullptr;
        const engine::FieldInfo* speed = type ? type->field("CameraAngleSpeed") : nullptr;
        // The kind test has to come before the casts below, which read the field's memory as a
        // float.
        if (!angle || !speed || angle->kind != engine::FieldKind::Float || speed->kind != engine::FieldKind::Float) continue;
        degrees = *static_cast<const float*>(angle->address(*c));
        perPixel = *static_cast<const float*>(speed->address(*c));
        return true;
    }
    return false;
}

namespace {

// What each step's argument must be; "" when it is fine, else the reason.
std::string checkStep(const std::string& kind, const Json& step) {
    // kind must be a key of step, which parse ensures; operator[] on a const JSON object may not
    // be given a missing key. runStep reads the arguments without checking their types again, so a
    // new kind needs its check here.
    const Json& arg = step[kind];
    auto number = [](const Json& j) { return engine::finiteFloat(j).has_value(); };
    if (kind == "walk" || kind == "carryTo") {
        if (!arg.is_array() || arg.size() != 2 || !number(arg[0]) || !number(arg[1])) return "needs [x, z]";
    } else if (kind == "take" || kind == "throw") {
        if (!arg.is_string() && !arg.is_boolean() && !arg.is_null()) return "needs the name of the shape, or true";
    } else if (kind == "wait" || kind == "drag") {
        if (!number(arg)) return "needs a number";
    } else if (kind == "expectNear") {
        // The order matters: each size and type test runs before the element it guards is read.
        if (!arg.is_array() || arg.size() != 2 || !arg[0].is_string() || !arg[1].is_array() || arg[1].size() != 2 ||
            !number(arg[1][0]) || !number(arg[1][1]))
            return "needs [\"shape\", [x, z]]";
    } else if (kind == "tap" || kind == "expectActive" || kind == "expectInactive") {
        if (!arg.is_string() || arg.get<std::string>().empty()) return "needs an object path";
    } else if (kind == "waitScene") {
        if (!arg.is_number_integer()) return "needs a build index";
    } else if (kind == "expectSave") {
        if (!arg.is_object() || arg.empty()) return "needs {\"levvelN\": value, ...}";
        for (auto& [key, v] : arg.items()) {
            // The digits after the six letters of "levvel" must fill the rest of the key.
            // "levvel12" gives 12 and ends at the key's end; "levvel2x" stops at the x and is
            // refused. A key of six characters or fewer is given an empty range, which from_chars
            // reports as an error.
            int level = 0;
            auto [end, ec] = key.size() > 6 ? std::from_chars(key.data() + 6, key.data() + key.size(), level)
                                            : std::from_chars(key.data(), key.data(), level);
            if (key.rfind("levvel", 0) != 0 || ec != std::errc() || end != key.data() + key.size() || level < 2 ||
                level > 20)
                return "has no save field '" + key + "' (levvel2 to levvel20)";
            if (!v.is_number_integer()) return "needs a whole number for " + key;
        }
    }
    for (const char* until : {"untilHeartLost", "untilDying"})
        if (step.contains(until) && (kind != "walk" || !step[until].is_boolean()))
            return std::string("may say \"") + until + "\": true only on a walk";
    if (step.contains("for") && (kind != "walk" && kind != "carryTo"))
        return "may give \"for\" (seconds) only on a walk or carryTo";
    if (step.contains("walking")) {
        const Json& w = step["walking"];
        if (kind != "drag") return "may give \"walking\" only on a drag";
        if (!w.is_array() || w.size() != 2 || !number(w[0]) || !number(w[1])) return "needs [x, z] for 'walking'";
    }
    // Zero is allowed: "for": 0 ends the push on the step's first frame, and "within": 0 asks for
    // arrival at the point itself.
    for (const char* opt : {"timeout", "within", "for"})
        if (step.contains(opt) && (!number(step[opt]) || *engine::finiteFloat(step[opt]) < 0)) return std::string("needs a number of 0 or more for '") + opt + "'";
    return "";
}

}  // namespace

std::optional<Autopilot> Autopilot::load(const std::string& path, std::string& error) {
    auto text = engine::readTextFile(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return parse(*text, path, error);
}

// Stops at the first problem and returns nothing, with the file and the reason in error; a
// half-read script is not handed out.
std::optional<Autopilot> Autopilot::parse(std::string_view text, const std::string& path, std::string& error) {
    engine::JsonError unreadable;
    auto parsed = engine::readJson(text, unreadable);
    if (!parsed) {
        error = path + ": " + unreadable.text();
        return std::nullopt;
    }
    Json& doc = *parsed;
    auto bad = [&](const std::string& why) {
        error = path + ": " + why;
        return std::nullopt;
    };
    if (!doc.is_object()) return bad("a solution is a JSON object with \"steps\"");
    Autopilot a;
    a.name_ = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : path;
    if (doc.contains("goal")) {
        const Json& goal = doc["goal"];
        // A goal that is no object, or whose flag is missing or no string, becomes an empty flag
        // and is refused by the dot test below.
        std::string flag = goal.is_object() && goal.contains("flag") && goal["flag"].is_string() ? goal["flag"].get<std::string>() : "";
        auto dot = flag.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == flag.size())
            return bad("goal.flag must be 'class.value', not '" + flag + "'");
        // The first dot splits the flag: "unlocklevel2.yes2" becomes owner "unlocklevel2" and name
        // "yes2". An empty goalOwner_ later means that the script has no goal.
        a.goalOwner_ = flag.substr(0, dot);
        a.goalName_ = flag.substr(dot + 1);
    }
    if (doc.contains("expect")) {
        const Json& ex = doc["expect"];
        if (!ex.is_object()) return bad("'expect' must be an object");
        if (ex.contains("cues")) {
            if (!ex["cues"].is_object()) return bad("expect.cues must map cue classes to counts");
            // The keys also choose what is listened to: watch counts sounds just for the classes
            // named here.
            for (auto& [k, v] : ex["cues"].items()) {
                if (!v.is_number_integer()) return bad("expect.cues." + k + " must be a whole number");
                a.expectCues_[k] = v.get<int>();
            }
        }
        if (ex.contains("heartsLost")) {
            if (!ex["heartsLost"].is_number_integer()) return bad("expect.heartsLost must be a whole number");
            a.expectHeartsLost_ = ex["heartsLost"].get<int>();
        }
    }
    // The order counts when a step holds more than one of these keys: the search below runs to the
    // end of the list, so the later entry becomes the step's kind.
    static const char* kinds[] = {"walk", "carryTo", "take", "throw", "wait", "drag", "tap",
                                  "waitScene", "expectActive", "expectInactive", "expectSave", "expectNear"};
    if (!doc.contains("steps") || !doc["steps"].is_array() || doc["steps"].empty())
        return bad("'steps' must list at least one step");
    // Counted from 1, as in the messages of startStep and fail.
    int i = 0;
    // Each step takes its part of the document (moved, not copied).
    for (Json& s : doc["steps"]) {
        ++i;
        if (!s.is_object()) return bad("step " + std::to_string(i) + " is not an object");
        Step step;
        for (const char* k : kinds)
            if (s.contains(k)) step.kind = k;
        if (step.kind.empty()) return bad("step " + std::to_string(i) + " has no known action");
        if (std::string why = checkStep(step.kind, s); !why.empty())
            return bad("step " + std::to_string(i) + " (" + step.kind + ") " + why);
        // Four seconds for take and throw, 25 for the other kinds, in place of the member's
        // initial value. The limit covers waits too: {"wait": 30} runs out at 25 s unless the step
        // gives a longer "timeout".
        float def = step.kind == "take" || step.kind == "throw" ? 4.0f : 25.0f;
        step.timeout = s.contains("timeout") ? *engine::finiteFloat(s["timeout"]) : def;
        // The move empties s, so the checks and the timeout have to be read before it.
        step.script = std::move(s);
        a.steps_.push_back(std::move(step));
    }
    return a;
}

// Flushes after each line, so the output is complete up to the last event even if the process dies
// in the next frame.
void Autopilot::note(const std::string& line) {
    journal_.push_back(line);
    std::printf("autopilot: %s\n", line.c_str());
    std::fflush(stdout);
}

// Gives the kind and its argument as compact JSON, for example: walk [3,4].
std::string Autopilot::describe(const Step& s) const { return s.kind + " " + s.script[s.kind].dump(); }

std::string Autopilot::where(engine::Runtime& rt) const {
    engine::Object* p = player(rt);
    return p ? "character at " + fmt(p->worldPosition()) : "no character in the scene";
}

// Needs current_ to be a valid step index. It just records the verdict; the caller still has to
// return, and beforeFrame sees finished_ and leaves the step where it is.
void Autopilot::fail(engine::Runtime& rt, const std::string& why) {
    note("FAILED at step " + std::to_string(current_ + 1) + " (" + describe(steps_[current_]) + "): " + why + "; " +
         where(rt));
    finished_ = true;
    succeeded_ = false;
}

// Does nothing when the finger is already up, so it can be called on any exit path. The finger
// lifts at the stick's centre, not where it was last moved.
void Autopilot::releaseJoystick(std::vector<InputEvent>& events) {
    if (!stickDown_) return;
    events.push_back(InputEvent::up(kStickFinger, stickCenter_));
    stickDown_ = false;
}

// One frame of steering, to be repeated until it returns true on arrival. A missing character,
// carry point, joystick or camera gives false as well, so such a step keeps trying until its
// timeout.
bool Autopilot::walkToward(engine::Runtime& rt, glm::vec2 target, float within, bool byCarryPoint,
                           std::vector<InputEvent>& events) {
    engine::Object* p = player(rt);
    if (!p) return false;
    engine::Object* probe = p;
    // A carried shape is placed by where the carry point is, so carryTo measures from there and
    // not from the character's own position.
    if (byCarryPoint) {
        probe = p->findChild("CarryParent/CarryPoint");
        if (!probe) return false;
    }
    glm::vec2 d = target - xz(probe->worldPosition());
    float dist = glm::length(d);
    // The tiny lower bound keeps the division by dist below defined even when within is 0.
    if (dist <= within || dist < 1e-4f) {
        releaseJoystick(events);
        return true;
    }
    auto* stick = findFirst<engine::Joystick>(*rt.scene());
    auto* rect = stick ? stick->object().find<engine::UiRect>() : nullptr;
    auto* cam = rt.scene()->mainCamera();
    if (!rect || !cam) return false;
    engine::ScreenRect r = rect->screenRect(rt.screenSize());
    float radius = std::min(r.size().x, r.size().y) * 0.5f;
    // A camera that looks down has a shortened forward on the ground plane, so both axes are
    // brought back to unit length before projecting. With forward (0, 1) and right (1, 0), a
    // target at (3, 4) from the character has dist 5 and gives v = (0.6, 0.8).
    glm::vec2 f = engine::safeNormalize(xz(cam->object().forward()));
    glm::vec2 right = engine::safeNormalize(xz(cam->object().right()));
    glm::vec2 dn = d / dist;
    glm::vec2 v = engine::safeNormalize(glm::vec2(glm::dot(dn, right), glm::dot(dn, f)));
    // Full push from 2 m away, then less with the distance so the character doesn't overrun the
    // point: 1 m gives 0.5, and below 0.6 m it stays at 0.3 so the stick still has some
    // deflection.
    float m = glm::clamp(dist / 2.0f, 0.3f, 1.0f);
    // The press has to precede the first move. The centre is kept for the whole press, so later
    // moves and the release refer to the same origin.
    if (!stickDown_) {
        stickCenter_ = r.center();
        events.push_back(InputEvent::down(kStickFinger, stickCenter_));
        stickDown_ = true;
    }
    // Sent again on each call because the camera and the remaining distance change while walking.
    // With a radius of 100 and a full push, v = (0.6, 0.8) moves the finger 57 and 76 pixels from
    // the centre.
    events.push_back(InputEvent::move(kStickFinger, stickCenter_ + v * (m * radius * 0.95f)));
    return false;
}

// A tap spread over several calls: the first one that finds the element presses, the next two
// hold, the third after the press lifts and returns true. An element that isn't there or active
// yet gives false, so the tap waits for it.
bool Autopilot::tapElement(engine::Runtime& rt, const std::string& path, std::vector<InputEvent>& events) {
    if (!tapDown_) {
        // A name with a slash is a path, with one leading slash removed ("/HUD/PauseButton"
        // becomes "HUD/PauseButton"); a bare name such as "Take" means the first active object
        // called that.
        engine::Object* o = path.find('/') != std::string::npos ? rt.scene()->findPath(path.substr(path[0] == '/' ? 1 : 0))
                                                                : findActiveNamed(*rt.scene(), path);
        if (!o || !o->activeInHierarchy()) return false;
        auto* rect = o->find<engine::UiRect>();
        if (!rect) return false;
        // The point is kept so that the release lands where the press did, even if the element
        // moves or disappears meanwhile.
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

// Clears what the previous step left in the per-step members; a new member that tracks progress
// inside a step needs its reset here. The heart count is noted so that "untilHeartLost" reacts to
// losses during this step alone.
void Autopilot::startStep(engine::Runtime&) {
    stepStarted_ = true;
    stepTime_ = 0.0f;
    stepFrames_ = 0;
    dragDone_ = 0.0f;
    dragPressed_ = false;
    dragReleased_ = false;
    dragSettle_ = 0;
    tapped_ = false;
    heartsAtStepStart_ = heartsLost_;
    note("step " + std::to_string(current_ + 1) + ": " + describe(steps_[current_]));
}

// True means the step is done. False means either not yet or that fail() was called, and
// beforeFrame tells the two apart by finished_.
bool Autopilot::runStep(engine::Runtime& rt, std::vector<InputEvent>& events) {
    const Step& s = steps_[current_];
    const Json& arg = s.script[s.kind];
    if (s.kind == "walk" || s.kind == "carryTo") {
        glm::vec2 t(arg[0].get<float>(), arg[1].get<float>());
        // carryTo has the tighter default, 0.3 m against 0.6 m for a walk.
        float within = s.script.contains("within") ? s.script["within"].get<float>() : (s.kind == "walk" ? 0.6f : 0.3f);
        // Walking into danger on purpose: the step ends when a heart is lost, not on arrival.
        if (s.script.contains("untilHeartLost")) {
            if (heartsLost_ > heartsAtStepStart_) {
                releaseJoystick(events);
                return true;
            }
            walkToward(rt, t, within, false, events);
            return false;
        }
        // Into danger until the kill sequence begins (the die panel is up): the next step
        // can act while the character is dying, before the heart is taken.
        if (s.script.contains("untilDying")) {
            double dying = 0;
            if (engine::readClassValue("dieplayer3", "no", dying) && dying != 0) {
                releaseJoystick(events);
                return true;
            }
            walkToward(rt, t, within, false, events);
            return false;
        }
        // Pushing toward the point for a while (against a wall, on purpose): ends then, wherever.
        if (s.script.contains("for")) {
            // The stick may still be down here; beforeFrame lifts it after a finished step.
            // Arrival doesn't end the push, since walkToward's result is ignored.
            if (stepTime_ >= s.script["for"].get<float>()) return true;
            walkToward(rt, t, within, s.kind == "carryTo", events);
            return false;
        }
        return walkToward(rt, t, within, s.kind == "carryTo", events);
    }
    if (s.kind == "take" || s.kind == "throw") {
        // Tap the button, then (when an item is named) wait until it is held or let go.
        if (!tapped_) {
            // Returns false even when the tap completes, because the game handles the release in
            // the coming frame; the item is looked at from the next call on.
            tapped_ = tapElement(rt, s.kind == "take" ? "Take" : "Throw", events);
            return false;
        }
        // With true, false or null as argument there is no item to check, so the finished tap
        // completes the step.
        if (!arg.is_string()) return true;
        engine::Object* item = findItemNamed(*rt.scene(), arg.get<std::string>());
        // An item that can't be found counts as not done for throw as well as take, so the step
        // waits until its timeout.
        return item && isHeld(item) == (s.kind == "take");
    }
    if (s.kind == "wait") return stepTime_ >= arg.get<float>();
    if (s.kind == "drag") {
        engine::Object* field = findActiveNamed(*rt.scene(), "TouchField");
        auto* rect = field ? field->find<engine::UiRect>() : nullptr;
        if (!rect) return false;
        float total = arg.get<float>();
        // With "walking": two fingers at once. The thumb holds the joystick toward the point
        // from before the drag finger lands and lifts first, halfway through the drag; then
        // the camera must have turned by exactly the drag.
        const bool walking = s.script.contains("walking");
        const glm::vec2 walkTo = walking ? glm::vec2(s.script["walking"][0].get<float>(), s.script["walking"][1].get<float>())
                                         : glm::vec2(0.0f);
        // The drag goes through phases over many calls: press, moves, release and, with "walking",
        // a pause and a comparison of the angle.
        if (!dragPressed_) {
            // A distance of 0 keeps the stick pushed instead of stopping near the point. The
            // return leaves a frame between the thumb's press and the drag finger's.
            if (walking && !stickDown_) {
                walkToward(rt, walkTo, 0.0f, false, events);
                return false;
            }
            // The starting angle must be taken before the drag finger lands, or part of the turn
            // would be missing from the comparison.
            if (walking && !orbitAngle(rt, dragAngleFrom_, dragDegreesPerPixel_)) {
                fail(rt, "no orbit input with a camera angle on the character");
                return false;
            }
            dragFrom_ = rect->screenRect(rt.screenSize()).center();
            events.push_back(InputEvent::down(kDragFinger, dragFrom_));
            dragPressed_ = true;
            return false;
        }
        // A drag of 120 moves 6 pixels per call and takes twenty calls. The sign stays in per, so
        // -120 drags left, while the tests compare sizes. A drag of 0 skips the moves and goes
        // straight to the release.
        float per = total / 20.0f;
        if (std::abs(dragDone_) < std::abs(total)) {
            if (walking) {
                // For 120 pixels the thumb steers during the first ten moves and lifts when
                // dragDone_ reaches 60, so the second half of the drag runs with one finger.
                if (std::abs(dragDone_) < std::abs(total) * 0.5f) walkToward(rt, walkTo, 0.0f, false, events);
                else releaseJoystick(events);
            }
            dragDone_ += per;
            events.push_back(InputEvent::move(kDragFinger, dragFrom_ + glm::vec2(dragDone_, 0)));
            return false;
        }
        if (!dragReleased_) {
            events.push_back(InputEvent::up(kDragFinger, dragFrom_ + glm::vec2(dragDone_, 0)));
            dragReleased_ = true;
            if (!walking) return true;
        }
        // The orbit input may read the field before or after it measures in a frame: give
        // the last movement a frame to arrive, then compare.
        if (++dragSettle_ < 3) return false;
        float angle = 0.0f, perPixel = 0.0f;
        if (!orbitAngle(rt, angle, perPixel)) {
            fail(rt, "no orbit input with a camera angle on the character");
            return false;
        }
        // The allowed error is half a degree: at 0.2 degrees per pixel, 120 pixels should turn 24
        // degrees, so 23.6 passes and 23.4 fails.
        const float want = total * dragDegreesPerPixel_, got = angle - dragAngleFrom_;
        if (std::abs(got - want) > 0.5f) {
            char why[128];
            std::snprintf(why, sizeof why, "the camera turned %.1f degrees for a drag that turns it %.1f", got, want);
            fail(rt, why);
            return false;
        }
        return true;
    }
    // Judged once, on the step's first frame. A shape that is still moving needs a wait step
    // before this one.
    if (s.kind == "expectNear") {
        const std::string name = arg[0].get<std::string>();
        const glm::vec2 at(arg[1][0].get<float>(), arg[1][1].get<float>());
        const float within = s.script.contains("within") ? s.script["within"].get<float>() : 1.0f;
        engine::Object* item = findItemNamed(*rt.scene(), name);
        if (!item) {
            fail(rt, "no object " + name);
            return false;
        }
        // Measured on the ground plane, so height makes no difference; a shape exactly at the
        // limit passes.
        if (glm::distance(xz(item->worldPosition()), at) > within) {
            fail(rt, name + " lies at " + fmt(item->worldPosition()));
            return false;
        }
        return true;
    }
    if (s.kind == "tap") return tapElement(rt, arg.get<std::string>(), events);
    // stepFrames_ is 1 on the first call, so even when the wanted scene is already up the step
    // takes a second frame.
    if (s.kind == "waitScene") return rt.scene() && rt.scene()->buildIndex() == arg.get<int>() && stepFrames_ > 1;
    if (s.kind == "expectActive" || s.kind == "expectInactive") {
        std::string path = arg.get<std::string>();
        // Looked up by path, not with findActiveNamed, which would miss the inactive objects that
        // expectInactive asks about.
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
        // Reads the stored bytes back and decodes them, so the test covers what was written and
        // not the values the game holds in memory. A missing file and one that can't be decoded
        // fail alike.
        const std::string file = game::savesystem::savePath(rt);
        auto bytes = rt.storage().read(file);
        auto record = bytes ? game::decodeRecord(*bytes) : std::nullopt;
        if (!record) {
            fail(rt, "no readable save file at " + file);
            return false;
        }
        for (auto& [key, want] : arg.items()) {
            int level = std::stoi(key.substr(6));  // checked when the script was read
            if (record->level(level) != want.get<int>()) {
                fail(rt, "save file holds " + key + " = " + std::to_string(record->level(level)));
                return false;
            }
        }
        return true;
    }
    return true;
}

// Adds to the events already in the list and advances at most one step per frame.
void Autopilot::beforeFrame(engine::Runtime& rt, std::vector<InputEvent>& events) {
    if (finished_ || !rt.scene()) return;
    if (current_ >= steps_.size()) return;
    // A new scene's controls are activated in its first frame; touch them after that.
    if (rt.scene()->buildIndex() != lastScene_ || sceneFrames_ < 2) return;
    if (!stepStarted_) startStep(rt);
    ++stepFrames_;
    if (runStep(rt, events)) {
        if (finished_) return;
        // Each step starts with the thumb up; two walks in a row press the stick twice.
        releaseJoystick(events);
        ++current_;
        stepStarted_ = false;
        // Needed after the last step, when no startStep follows: afterFrame then measures its wait
        // for the goal flag from here.
        stepTime_ = 0.0f;
        return;
    }
    if (finished_) return;
    // Tested after runStep, so a step that completes in the frame where its time runs out still
    // counts as done.
    if (stepTime_ > steps_[current_].timeout) {
        releaseJoystick(events);
        fail(rt, "not finished after " + std::to_string(static_cast<int>(steps_[current_].timeout)) + " s");
    }
}

void Autopilot::watch(engine::Runtime& rt) {
    engine::Scene* scene = rt.scene();
    if (!scene) return;
    ++sceneFrames_;
    // The pointer catches a reload of the same scene, where the index stays equal. It is compared
    // but not dereferenced, as the old scene may be gone.
    if (scene->buildIndex() != lastScene_ || scene != lastScenePtr_) {
        lastScene_ = scene->buildIndex();
        lastScenePtr_ = scene;
        sceneFrames_ = 0;
        stickDown_ = false;
        tapDown_ = false;
        // Keyed by address, and a new scene's sources may reuse old addresses, so stale counts
        // would hide their first plays.
        sourcePlays_.clear();
        // -1000 stands for "no health read yet", so a scene that starts with fewer hearts than the
        // last one ended with is not booked as a loss.
        lastHealth_ = -1000;
        note("scene " + std::to_string(lastScene_) + " (" + scene->name() + ")");
    }
    // Door cue sounds: the audio source on the object of each cue class named in the script.
    for (auto& o : scene->objects())
        for (auto& c : o->components()) {
            if (!expectCues_.count(c->typeName())) continue;
            auto* src = o->find<engine::AudioSource>();
            if (!src) continue;
            // A source not seen before starts at 0, so plays from before this look are counted
            // too. With seen at 1 and a play count of 3, two cues are added.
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
        // Drops add up and gains are ignored: health going 3, 2, 3, 1 makes three hearts lost.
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
        // A flag missing from the map starts at 0, so one that is already set when first seen is
        // noted once. The map serves the journal; the goal test in afterFrame reads the class
        // value itself.
        double& last = flags_[key];
        if (v != last && v != 0) note("unlock flag " + key + " raised");
        last = v;
    });
}

void Autopilot::afterFrame(engine::Runtime& rt) {
    if (finished_) return;
    // Unscaled time, so waits and timeouts go on while the game's time scale is 0, as on a pause
    // menu.
    stepTime_ += rt.time().unscaledFrame();
    // Has to run before the verdict, so hearts and cues from this last frame are included.
    watch(rt);
    if (current_ < steps_.size()) return;
    bool goal = true;
    if (!goalOwner_.empty()) {
        double v = 0;
        goal = engine::readClassValue(goalOwner_, goalName_, v) && v != 0;
    }
    if (!goal) {
        // The flag may rise some time after the last action, so the run waits up to five seconds
        // for it.
        if (stepTime_ > 5.0f) {
            // current_ is past the end here; fail() describes steps_[current_], so it is set back
            // to the last step.
            current_ = steps_.size() - 1;
            fail(rt, "all steps done but " + goalOwner_ + "." + goalName_ + " is not raised");
        }
        return;
    }
    finished_ = true;
    succeeded_ = true;
    // Cue counts are minimums and the heart count is a maximum: hearing 2 where 1 was expected
    // passes. Both are checked even after a miss, so the journal names each unmet expectation.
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
