// Reading controller files (format: docs/animation.md) and the per-process cache.
//
// Every name in the file (clip, parameter, state, layer path) is resolved to an index here
// and every value is checked, so that a broken file is reported once, with the JSON pointer
// of the faulty place, and a running Animator never meets a dangling name. Unknown keys
// are errors (with a suggestion), as in scene files: a misspelt "duraton" would otherwise
// silently become a default.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/content_path.h"
#include "engine/core/json_reader.h"
#include "engine/anim/controller.h"
#include "engine/core/registry.h"
#include "engine/core/storage.h"

namespace engine {

namespace {

/// How deep blends may nest in a controller file.
constexpr int kMaxBlendDepth = 32;

using json = nlohmann::json;

// Carries the place and the problem as one message, for example "/layers/0: missing 'states'". The
// document root has an empty pointer and is shown as "/". The checks below throw it from any
// depth, and parseController turns it into the caller's error string.
struct FileError : std::runtime_error {
    FileError(const std::string& where, const std::string& what)
        : std::runtime_error((where.empty() ? std::string("/") : where) + ": " + what) {}
};

// Both overloads extend a pointer by one step, so at(at("/clips/walk", "curves"), 2) gives
// "/clips/walk/curves/2".
std::string at(const std::string& ptr, std::string_view key) { return ptr + "/" + std::string(key); }
std::string at(const std::string& ptr, std::size_t i) { return ptr + "/" + std::to_string(i); }

// Runs before a reader indexes into an object, so it also rejects values that are not objects. It
// does not notice absent keys; each reader tests for the ones it requires.
void checkKeys(const json& obj, const std::string& ptr, std::initializer_list<const char*> allowed) {
    if (!obj.is_object()) throw FileError(ptr, "expected an object");
    std::vector<std::string> names(allowed.begin(), allowed.end());
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(names.begin(), names.end(), it.key()) != names.end()) continue;
        std::string msg = "unknown key " + quotedName(it.key());
        // An empty result means there is no suggestion to add, and the message then ends after the
        // unknown key.
        std::string near = closestName(it.key(), names);
        if (!near.empty()) msg += "; did you mean '" + near + "'?";
        throw FileError(at(ptr, it.key()), msg);
    }
}

float number(const json& v, const std::string& ptr) {
    if (!v.is_number()) throw FileError(ptr, "expected a number");
    auto f = finiteFloat(v);
    if (!f) throw FileError(ptr, "expected a finite number (within the range of a float)");
    return *f;
}

// Returns a reference into the JSON document instead of a copy, so it is valid only while that
// document lives. The type test comes first because get_ref would otherwise throw the library's
// own exception, which has no pointer to the faulty place.
const std::string& string(const json& v, const std::string& ptr) {
    if (!v.is_string()) throw FileError(ptr, "expected a string");
    return v.get_ref<const std::string&>();
}

bool boolean(const json& v, const std::string& ptr) {
    if (!v.is_boolean()) throw FileError(ptr, "expected true or false");
    return v.get<bool>();
}

// Braced initialisers are evaluated from left to right, so with several bad components the first
// one is reported. keyList takes this function as its value reader, which is why it has the
// (value, pointer) signature.
glm::vec3 vec3(const json& v, const std::string& ptr) {
    if (!v.is_array() || v.size() != 3) throw FileError(ptr, "expected [x, y, z]");
    return {number(v[0], at(ptr, 0)), number(v[1], at(ptr, 1)), number(v[2], at(ptr, 2))};
}

glm::vec2 vec2(const json& v, const std::string& ptr) {
    if (!v.is_array() || v.size() != 2) throw FileError(ptr, "expected [x, y]");
    return {number(v[0], at(ptr, 0)), number(v[1], at(ptr, 1))};
}

Ease ease(const json& v, const std::string& ptr) {
    const std::string& s = string(v, ptr);
    if (s == "linear") return Ease::Linear;
    if (s == "smooth") return Ease::Smooth;
    throw FileError(ptr, "unknown ease '" + s + "' (linear or smooth)");
}

/// Keys as [[time, value], ...] with times not decreasing.
template <class V, class Read>
std::vector<Keyframe<V>> keyList(const json& v, const std::string& ptr, Read read) {
    // An empty list is refused here, so callers may take keys.back() without a test.
    if (!v.is_array() || v.empty()) throw FileError(ptr, "expected a list of [time, value] keys");
    std::vector<Keyframe<V>> keys;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string p = at(ptr, i);
        if (!v[i].is_array() || v[i].size() != 2) throw FileError(p, "expected [time, value]");
        Keyframe<V> k{number(v[i][0], at(p, 0)), read(v[i][1], at(p, 1))};
        if (k.t < 0.0f) throw FileError(at(p, 0), "key time is negative");
        // Equal times are allowed and make a jump: with [[0, a], [1, a], [1, b]] the curve holds a
        // until just before 1 and gives b at 1, because sampling searches for the first key later
        // than t. That binary search is also why times may not decrease.
        if (!keys.empty() && k.t < keys.back().t) throw FileError(at(p, 0), "key times must not decrease");
        keys.push_back(k);
    }
    return keys;
}

// Fills one controller while walking the document and throws at the first fault. The controller is
// then half filled, so parseController discards it. The lookups by name search what has been read
// so far, which makes the order of the read steps matter.
class Reader {
public:
    explicit Reader(AnimatorController& c) : c_(c) {}

    // The order of these calls is fixed by what refers to what: states name clips and parameters,
    // and masks need the paths that clips add. The order of the keys in the file does not matter.
    // Parameters and clips may be left out as long as no layer names one.
    void read(const json& doc) {
        checkKeys(doc, "", {"parameters", "clips", "layers"});
        if (doc.contains("parameters")) readParameters(doc["parameters"], "/parameters");
        if (doc.contains("clips")) readClips(doc["clips"], "/clips");
        if (!doc.contains("layers")) throw FileError("", "missing 'layers'");
        readLayers(doc["layers"], "/layers");
    }

private:
    // A parameter's position in this list is the index that conditions, blends and resetTriggers
    // store, so entries must be neither reordered nor removed afterwards.
    void readParameters(const json& list, const std::string& ptr) {
        if (!list.is_array()) throw FileError(ptr, "expected a list of parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string p = at(ptr, i);
            const json& e = list[i];
            checkKeys(e, p, {"name", "type", "default"});
            if (!e.contains("name")) throw FileError(p, "missing 'name'");
            if (!e.contains("type")) throw FileError(p, "missing 'type'");
            AnimatorParam param;
            param.name = string(e["name"], at(p, "name"));
            if (param.name.empty()) throw FileError(at(p, "name"), "empty parameter name");
            // Duplicates are refused because paramIndex returns the first match, and a second
            // parameter of the same name could not be reached from the file.
            for (auto& q : c_.parameters)
                if (q.name == param.name) throw FileError(at(p, "name"), "parameter '" + param.name + "' is declared twice");
            const std::string& type = string(e["type"], at(p, "type"));
            if (type == "bool") param.type = ParamType::Bool;
            else if (type == "trigger") param.type = ParamType::Trigger;
            else if (type == "float") param.type = ParamType::Float;
            else if (type == "int") param.type = ParamType::Int;
            else throw FileError(at(p, "type"), "unknown parameter type '" + type + "' (bool, trigger, float or int)");
            // Without a default the parameter keeps the zero or false of AnimatorParam.
            if (e.contains("default")) {
                std::string dp = at(p, "default");
                switch (param.type) {
                case ParamType::Bool:
                // A trigger shares the bool field, so a default of true makes it start out set.
                case ParamType::Trigger: param.b = boolean(e["default"], dp); break;
                case ParamType::Float: param.f = number(e["default"], dp); break;
                case ParamType::Int:
                    // The JSON library keeps 2 and 2.0 as different number types, so 2.0 is
                    // refused here although its value is whole.
                    if (!e["default"].is_number_integer()) throw FileError(dp, "expected a whole number");
                    if (e["default"].get<std::int64_t>() < INT32_MIN || e["default"].get<std::int64_t>() > INT32_MAX)
                        throw FileError(dp, "a whole number an int parameter can hold");
                    param.i = e["default"].get<int>();
                    break;
                }
            }
            c_.parameters.push_back(param);
        }
    }

    // Gives each distinct object path one index, adding the path when it is new. Leading "./"
    // pairs are stripped first, so "././Door" and "Door" share an entry, and "." becomes the empty
    // path of the animated object itself.
    int pathIndex(const std::string& path) {
        std::string p = path;
        if (p == ".") p.clear();
        while (p.size() >= 2 && p.compare(0, 2, "./") == 0) p.erase(0, 2);
        auto it = std::find(c_.paths.begin(), c_.paths.end(), p);
        if (it != c_.paths.end()) return static_cast<int>(it - c_.paths.begin());
        c_.paths.push_back(p);
        // paths and pathChannels grow together, because the index returned here is used in both.
        c_.pathChannels.push_back(0);
        return static_cast<int>(c_.paths.size() - 1);
    }

    // Clips are appended as the object is iterated, and a clip's position in that list is the
    // index clipIndex later hands to motions. Eases pass downwards: a curve without its own ease
    // takes the clip's, and a clip without one is linear.
    void readClips(const json& obj, const std::string& ptr) {
        if (!obj.is_object()) throw FileError(ptr, "expected an object of clips by name");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            std::string p = at(ptr, it.key());
            const json& e = it.value();
            checkKeys(e, p, {"length", "loop", "ease", "curves", "root", "rootEase"});
            AnimClip clip;
            clip.name = it.key();
            Ease clipEase = e.contains("ease") ? ease(e["ease"], at(p, "ease")) : Ease::Linear;
            clip.loop = e.contains("loop") && boolean(e["loop"], at(p, "loop"));
            // Latest key time over every curve and the root, used as the clip length when the file
            // gives none.
            float lastKey = 0.0f;
            if (e.contains("curves")) {
                const json& curves = e["curves"];
                if (!curves.is_array()) throw FileError(at(p, "curves"), "expected a list of curves");
                for (std::size_t i = 0; i < curves.size(); ++i) {
                    std::string cp = at(at(p, "curves"), i);
                    const json& ce = curves[i];
                    checkKeys(ce, cp, {"path", "position", "rotation", "scale", "active", "ease"});
                    ClipCurve curve;
                    // A curve without a path keys the animated object. The conditional yields a
                    // copied string, since one branch is a temporary.
                    curve.path = pathIndex(ce.contains("path") ? string(ce["path"], at(cp, "path")) : std::string());
                    Ease ce_ease = ce.contains("ease") ? ease(ce["ease"], at(cp, "ease")) : clipEase;
                    unsigned channels = 0;
                    // Reads one vector channel if the curve has it, and updates lastKey and
                    // channels along the way. Taking only the last key's time is enough because
                    // keyList has checked that times do not decrease.
                    auto readVec = [&](const char* key, Vec3Curve& out, Channel bit) {
                        if (!ce.contains(key)) return;
                        out.keys = keyList<glm::vec3>(ce[key], at(cp, key), vec3);
                        out.ease = ce_ease;
                        lastKey = std::max(lastKey, out.keys.back().t);
                        channels |= bit;
                    };
                    readVec("position", curve.position, ChannelPosition);
                    readVec("rotation", curve.rotation, ChannelRotation);
                    readVec("scale", curve.scale, ChannelScale);
                    if (ce.contains("active")) {
                        // The active flag is stepped and has no ease, so it is read apart from the
                        // vector channels.
                        curve.active.keys = keyList<bool>(ce["active"], at(cp, "active"), boolean);
                        lastKey = std::max(lastKey, curve.active.keys.back().t);
                        channels |= ChannelActive;
                    }
                    // A curve with just a path or an ease would pass the key check yet animate
                    // nothing, so it is reported.
                    if (!channels) throw FileError(cp, "a curve needs position, rotation, scale or active keys");
                    // Bits are added, not assigned, because several curves and clips may key the
                    // same path. If one clip keys position and another rotation, the path ends
                    // with both bits.
                    c_.pathChannels[static_cast<std::size_t>(curve.path)] |= channels;
                    clip.curves.push_back(std::move(curve));
                }
            }
            if (e.contains("root")) {
                clip.root.keys = keyList<glm::vec3>(e["root"], at(p, "root"), vec3);
                // The root does not take over the clip's ease: without rootEase it is linear even
                // in a clip whose ease is smooth.
                clip.root.ease = e.contains("rootEase") ? ease(e["rootEase"], at(p, "rootEase")) : Ease::Linear;
                lastKey = std::max(lastKey, clip.root.keys.back().t);
            }
            if (e.contains("length")) {
                // A given length need not match the keys. It may cut the clip before its last key
                // or hold the last pose beyond it.
                clip.length = number(e["length"], at(p, "length"));
                if (clip.length <= 0.0f) throw FileError(at(p, "length"), "clip length must be above 0");
            } else {
                // With keys up to 1.5 s the length is 1.5. A clip without keys, or with all of
                // them at time 0, gets 1, so the length stays above 0.
                clip.length = lastKey > 0.0f ? lastKey : 1.0f;
            }
            c_.clips.push_back(std::move(clip));
        }
    }

    // Returns a valid index or throws, so callers need no test for -1. The list of names is built
    // only after the search fails, to look for a suggestion. paramIndex works the same way.
    int clipIndex(const std::string& name, const std::string& ptr) const {
        for (std::size_t i = 0; i < c_.clips.size(); ++i)
            if (c_.clips[i].name == name) return static_cast<int>(i);
        std::vector<std::string> names;
        for (auto& c : c_.clips) names.push_back(c.name);
        std::string msg = "unknown clip '" + name + "'";
        std::string near = closestName(name, names);
        if (!near.empty()) msg += "; did you mean '" + near + "'?";
        throw FileError(ptr, msg);
    }

    int paramIndex(const std::string& name, const std::string& ptr) const {
        for (std::size_t i = 0; i < c_.parameters.size(); ++i)
            if (c_.parameters[i].name == name) return static_cast<int>(i);
        std::vector<std::string> names;
        for (auto& p : c_.parameters) names.push_back(p.name);
        std::string msg = "unknown parameter '" + name + "'";
        std::string near = closestName(name, names);
        if (!near.empty()) msg += "; did you mean '" + near + "'?";
        throw FileError(ptr, msg);
    }

    // Resolves a blend parameter and insists on a float, so paramX and paramY never refer to a
    // parameter whose value is held in another field.
    int floatParam(const json& v, const std::string& ptr) const {
        int i = paramIndex(string(v, ptr), ptr);
        if (c_.parameters[static_cast<std::size_t>(i)].type != ParamType::Float)
            throw FileError(ptr, "blend parameter '" + c_.parameters[static_cast<std::size_t>(i)].name + "' is not a float");
        return i;
    }

    // The state's own motion is depth 0 and each child adds one. With a limit of 32, thirty-two
    // blends may sit inside one another with clips at depth 32; one more blend puts its children
    // at depth 33, which is refused even if they are plain clip names.
    Motion readMotion(const json& v, const std::string& ptr, int depth = 0) const {
        // Blends nest; a file cannot make the reader (or the running state machine) recurse
        // without end.
        if (depth > kMaxBlendDepth) throw FileError(ptr, "blends nested more than " + std::to_string(kMaxBlendDepth) + " deep");
        Motion m;
        // Null leaves the default kind None, a state or child that plays nothing.
        if (v.is_null()) return m;
        if (v.is_string()) {
            m.kind = Motion::Kind::Clip;
            m.clip = clipIndex(v.get<std::string>(), ptr);
            return m;
        }
        // Anything that is neither null nor a string must be a blend object; a number or a list
        // fails in this call.
        checkKeys(v, ptr, {"blend", "parameter", "parameters", "children"});
        if (!v.contains("blend")) throw FileError(ptr, "expected a clip name, null or a blend with 'blend'");
        const std::string& kind = string(v["blend"], at(ptr, "blend"));
        bool two = kind == "2d";
        if (!two && kind != "1d") throw FileError(at(ptr, "blend"), "unknown blend '" + kind + "' (1d or 2d)");
        m.kind = two ? Motion::Kind::Blend2D : Motion::Kind::Blend1D;
        if (two) {
            if (!v.contains("parameters")) throw FileError(ptr, "a 2d blend needs 'parameters': [x, y]");
            const json& ps = v["parameters"];
            std::string pp = at(ptr, "parameters");
            if (!ps.is_array() || ps.size() != 2) throw FileError(pp, "expected [x parameter, y parameter]");
            m.paramX = floatParam(ps[0], at(pp, 0));
            m.paramY = floatParam(ps[1], at(pp, 1));
        } else {
            if (!v.contains("parameter")) throw FileError(ptr, "a 1d blend needs 'parameter'");
            m.paramX = floatParam(v["parameter"], at(ptr, "parameter"));
        }
        // From here children and positions grow in step, one position per child, so the same index
        // serves both.
        if (!v.contains("children")) throw FileError(ptr, "a blend needs 'children'");
        const json& ch = v["children"];
        std::string cp = at(ptr, "children");
        if (!ch.is_array() || ch.empty()) throw FileError(cp, "expected a list of children");
        for (std::size_t i = 0; i < ch.size(); ++i) {
            std::string p = at(cp, i);
            if (two) checkKeys(ch[i], p, {"motion", "position"});
            else checkKeys(ch[i], p, {"motion", "threshold"});
            if (!ch[i].contains("motion")) throw FileError(p, "missing 'motion'");
            m.children.push_back(readMotion(ch[i]["motion"], at(p, "motion"), depth + 1));
            if (two) {
                if (!ch[i].contains("position")) throw FileError(p, "missing 'position'");
                glm::vec2 pos = vec2(ch[i]["position"], at(p, "position"));
                // Positions are compared exactly, so two children may be as close as floats allow
                // but not equal.
                for (auto& q : m.positions)
                    if (q == pos) throw FileError(at(p, "position"), "two children at the same position");
                m.positions.push_back(pos);
            } else {
                if (!ch[i].contains("threshold")) throw FileError(p, "missing 'threshold'");
                // Thresholds must rise strictly: 0, 0.5, 1 is accepted and 0, 0.5, 0.5 is not.
                // Neighbouring children are therefore sorted and a nonzero distance apart.
                float t = number(ch[i]["threshold"], at(p, "threshold"));
                if (!m.positions.empty() && t <= m.positions.back().x)
                    throw FileError(at(p, "threshold"), "thresholds must increase");
                m.positions.push_back({t, 0.0f});
            }
        }
        return m;
    }

    // Reads either a comparison such as "Speed > 0.5" or a bare name with an optional "!" in
    // front. The operators are tried first, because "!=" contains the "!" that negates a bare
    // name. Parameters must already be read, since their types decide which forms are allowed.
    Condition readCondition(const json& v, const std::string& ptr) const {
        std::string s = string(v, ptr);
        Condition c;
        auto trim = [](std::string x) {
            auto b = x.find_first_not_of(" \t");
            auto e = x.find_last_not_of(" \t");
            return b == std::string::npos ? std::string() : x.substr(b, e - b + 1);
        };
        static const std::pair<const char*, Condition::Op> ops[] = {
            {"==", Condition::Op::Equals}, {"!=", Condition::Op::NotEquals},
            {">", Condition::Op::Greater}, {"<", Condition::Op::Less}};
        for (auto& [text, op] : ops) {
            // The first operator of the table found anywhere in the text splits it. "Speed >= 2"
            // matches ">", which leaves "= 2" on the right and fails as a number, so ">=" is
            // reported rather than misread.
            auto pos = s.find(text);
            if (pos == std::string::npos) continue;
            std::string name = trim(s.substr(0, pos));
            std::string rhs = trim(s.substr(pos + std::char_traits<char>::length(text)));
            c.op = op;
            c.param = paramIndex(name, ptr);
            // The number must use up the whole text: "3 m" stops before the end and is refused.
            // Blanks after the number would also keep the stream from its end, which is why the
            // right side is trimmed first.
            std::istringstream in(rhs);
            double d = 0;
            if (!(in >> d) || !in.eof() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                throw FileError(ptr, "expected a finite number after '" + std::string(text) + "'");
            c.value = static_cast<float>(d);
            ParamType t = c_.parameters[static_cast<std::size_t>(c.param)].type;
            bool numeric = t == ParamType::Float || t == ParamType::Int;
            if (!numeric) throw FileError(ptr, "'" + name + "' is not a float or int parameter");
            // Exact comparison is kept to ints; a float condition has to use > or <.
            if ((op == Condition::Op::Equals || op == Condition::Op::NotEquals) && t != ParamType::Int)
                throw FileError(ptr, "'==' and '!=' need an int parameter");
            // An int parameter is compared with a whole number it can hold.
            if (t == ParamType::Int && (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0))
                throw FileError(ptr, "'" + rhs + "' is not a whole number an int parameter can hold");
            return c;
        }
        std::string name = trim(s);
        c.op = Condition::Op::IsTrue;
        // The name is trimmed again after the "!", so "! Open" and "!Open" mean the same.
        if (!name.empty() && name[0] == '!') {
            c.op = Condition::Op::IsFalse;
            name = trim(name.substr(1));
        }
        // Empty text ends here too, as an unknown parameter, because readParameters accepts no
        // empty name.
        c.param = paramIndex(name, ptr);
        ParamType t = c_.parameters[static_cast<std::size_t>(c.param)].type;
        // A bare name tests a flag, which a float or an int does not have.
        if (t == ParamType::Float || t == ParamType::Int)
            throw FileError(ptr, "'" + name + "' is a number: compare it with > or <");
        if (t == ParamType::Trigger && c.op == Condition::Op::IsFalse)
            throw FileError(ptr, "a trigger can only be tested for being set");
        return c;
    }

    // Takes the layer's raw JSON states because the parsed list is still being filled when a
    // state's transitions are read. The names in it must have been checked beforehand, as
    // readLayers does. Transitions from any state accept restart but no exitTime, and those of a
    // single state the reverse.
    Transition readTransition(const json& v, const std::string& ptr, const json& states, bool any) const {
        if (any) checkKeys(v, ptr, {"to", "conditions", "duration", "offset", "restart"});
        else checkKeys(v, ptr, {"to", "conditions", "exitTime", "duration", "offset"});
        Transition t;
        if (!v.contains("to")) throw FileError(ptr, "missing 'to'");
        const std::string& to = string(v["to"], at(ptr, "to"));
        std::vector<std::string> names;
        // The target index counts within this layer, so a transition cannot lead to another layer.
        // State names are unique, so at most one entry matches.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string& n = states[i]["name"].get_ref<const std::string&>();
            if (n == to) t.to = static_cast<int>(i);
            names.push_back(n);
        }
        if (t.to < 0) {
            std::string msg = "unknown state '" + to + "'";
            std::string near = closestName(to, names);
            if (!near.empty()) msg += "; did you mean '" + near + "'?";
            throw FileError(at(ptr, "to"), msg);
        }
        if (v.contains("conditions")) {
            const json& cs = v["conditions"];
            std::string cp = at(ptr, "conditions");
            if (!cs.is_array()) throw FileError(cp, "expected a list of conditions");
            for (std::size_t i = 0; i < cs.size(); ++i) t.conditions.push_back(readCondition(cs[i], at(cp, i)));
        }
        if (v.contains("exitTime")) {
            t.usesExitTime = true;
            t.exitTime = number(v["exitTime"], at(ptr, "exitTime"));
            if (t.exitTime < 0.0f) throw FileError(at(ptr, "exitTime"), "exit time is negative");
        }
        // An empty conditions list counts as none. Since exitTime is refused on transitions from
        // any state, those must have at least one condition.
        if (t.conditions.empty() && !t.usesExitTime) throw FileError(ptr, "a transition needs conditions or an exit time");
        if (v.contains("duration")) {
            t.duration = number(v["duration"], at(ptr, "duration"));
            if (t.duration < 0.0f) throw FileError(at(ptr, "duration"), "duration is negative");
        }
        // One key fills two fields: the text "reverse" sets reverseOffset and leaves offset at 0,
        // while a number sets offset and leaves reverseOffset false.
        if (v.contains("offset")) {
            const json& o = v["offset"];
            if (o.is_string()) {
                if (o.get<std::string>() != "reverse") throw FileError(at(ptr, "offset"), "expected a number or \"reverse\"");
                t.reverseOffset = true;
            } else {
                t.offset = number(o, at(ptr, "offset"));
            }
        }
        if (v.contains("restart")) t.restart = boolean(v["restart"], at(ptr, "restart"));
        return t;
    }

    // Goes over each layer's states twice, first to check names and then to read them, and
    // resolves masks in a last loop over the finished layers. Everything is built in a local layer
    // and moved into the controller once complete.
    void readLayers(const json& list, const std::string& ptr) {
        if (!list.is_array() || list.empty()) throw FileError(ptr, "expected a list of at least one layer");
        for (std::size_t li = 0; li < list.size(); ++li) {
            std::string p = at(ptr, li);
            const json& e = list[li];
            checkKeys(e, p, {"name", "weight", "mask", "default", "states", "fromAny"});
            LayerDef layer;
            layer.name = e.contains("name") ? string(e["name"], at(p, "name")) : "Layer " + std::to_string(li);
            if (e.contains("weight")) {
                layer.weight = number(e["weight"], at(p, "weight"));
                if (layer.weight < 0.0f || layer.weight > 1.0f) throw FileError(at(p, "weight"), "weight must be in 0..1");
            }
            if (e.contains("mask")) {
                const json& m = e["mask"];
                if (!m.is_array()) throw FileError(at(p, "mask"), "expected a list of object paths");
                // Set even for an empty list, so "mask": [] gives a layer that covers no path,
                // whereas leaving the key out covers them all.
                layer.masked = true;
                for (std::size_t i = 0; i < m.size(); ++i) layer.mask.push_back(string(m[i], at(at(p, "mask"), i)));
            }
            if (!e.contains("states")) throw FileError(p, "missing 'states'");
            const json& states = e["states"];
            std::string sp = at(p, "states");
            if (!states.is_array() || states.empty()) throw FileError(sp, "expected a list of at least one state");
            // Names first, so transitions may point forward.
            for (std::size_t si = 0; si < states.size(); ++si) {
                std::string stp = at(sp, si);
                if (!states[si].is_object() || !states[si].contains("name")) throw FileError(stp, "missing 'name'");
                const std::string& n = string(states[si]["name"], at(stp, "name"));
                // Compares with the earlier states only, so the error points at the second of two
                // equal names.
                for (std::size_t k = 0; k < si; ++k)
                    if (states[k]["name"] == n) throw FileError(at(stp, "name"), "state '" + n + "' is declared twice");
            }
            // Second pass: names are now known to be unique strings, which lets the code below and
            // readTransition use them without checking again.
            for (std::size_t si = 0; si < states.size(); ++si) {
                std::string stp = at(sp, si);
                const json& s = states[si];
                checkKeys(s, stp, {"name", "motion", "speed", "startTime", "transitions", "resetTriggers"});
                StateDef st;
                st.name = s["name"].get<std::string>();
                if (s.contains("motion")) st.motion = readMotion(s["motion"], at(stp, "motion"));
                if (s.contains("speed")) st.speed = number(s["speed"], at(stp, "speed"));
                if (s.contains("startTime")) st.startTime = number(s["startTime"], at(stp, "startTime"));
                if (s.contains("transitions")) {
                    const json& ts = s["transitions"];
                    std::string tp = at(stp, "transitions");
                    if (!ts.is_array()) throw FileError(tp, "expected a list of transitions");
                    for (std::size_t ti = 0; ti < ts.size(); ++ti)
                        st.transitions.push_back(readTransition(ts[ti], at(tp, ti), states, false));
                }
                if (s.contains("resetTriggers")) {
                    const json& rs = s["resetTriggers"];
                    std::string rp = at(stp, "resetTriggers");
                    if (!rs.is_array()) throw FileError(rp, "expected a list of trigger names");
                    for (std::size_t i = 0; i < rs.size(); ++i) {
                        // Resolved and type-checked here, so the stored list holds indices of
                        // triggers only.
                        int pi = paramIndex(string(rs[i], at(rp, i)), at(rp, i));
                        if (c_.parameters[static_cast<std::size_t>(pi)].type != ParamType::Trigger)
                            throw FileError(at(rp, i), "'" + c_.parameters[static_cast<std::size_t>(pi)].name + "' is not a trigger");
                        st.resetTriggers.push_back(pi);
                    }
                }
                layer.states.push_back(std::move(st));
            }
            // Has to follow the states loop, because it searches the parsed states. Without the
            // key defaultState stays 0, the first state in the file.
            if (e.contains("default")) {
                const std::string& d = string(e["default"], at(p, "default"));
                auto it = std::find_if(layer.states.begin(), layer.states.end(), [&](auto& s) { return s.name == d; });
                if (it == layer.states.end()) throw FileError(at(p, "default"), "unknown state '" + d + "'");
                layer.defaultState = static_cast<int>(it - layer.states.begin());
            }
            if (e.contains("fromAny")) {
                const json& ts = e["fromAny"];
                std::string tp = at(p, "fromAny");
                if (!ts.is_array()) throw FileError(tp, "expected a list of transitions");
                for (std::size_t ti = 0; ti < ts.size(); ++ti) layer.fromAny.push_back(readTransition(ts[ti], at(tp, ti), states, true));
            }
            c_.layers.push_back(std::move(layer));
        }
        // Masks are resolved after every clip is read, against the full path list.
        for (auto& layer : c_.layers) {
            // One flag per controller path: all true for a layer without a mask, all false for a
            // masked one until a mask entry matches.
            layer.pathInMask.assign(c_.paths.size(), !layer.masked);
            if (!layer.masked) continue;
            for (std::size_t i = 0; i < c_.paths.size(); ++i)
                for (auto& m : layer.mask) {
                    // A mask entry covers its own path and everything below it. "Hips" matches
                    // "Hips" and "Hips/Spine" but not "HipsBelt", because the character after the
                    // prefix must be a slash.
                    const std::string& path = c_.paths[i];
                    if (path == m || (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && path[m.size()] == '/'))
                        layer.pathInMask[i] = true;
                }
        }
    }

    // Owned by the caller and must outlive the reader.
    AnimatorController& c_;
};

// Holds either a controller and an empty error, or a null controller and a message.
struct CacheEntry {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
};

// A local static, created on the first call, so loading does not depend on the order in which
// globals are initialised.
std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> c;
    return c;
}

}  // namespace

// Writes `error` only on failure and leaves it alone on success, so callers should judge by the
// returned pointer. Syntax errors come from readJson, and faults of content from Reader.
std::shared_ptr<const AnimatorController> parseController(std::string_view text, std::string& error) {
    JsonError why;
    auto doc = readJson(text, why);
    if (!doc) {
        error = why.text();
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    try {
        Reader(*c).read(*doc);
    } catch (const FileError& e) {
        // FileError has to be caught before std::exception, its base, or its message would get a
        // second place in front.
        error = e.what();
        return nullptr;
    } catch (const std::exception& e) {
        // Other exceptions, such as those of the JSON library, know no place in the file, so they
        // are reported at the root.
        error = std::string("/: ") + e.what();
        return nullptr;
    }
    return c;
}

// The cache key is the resolved path, so different spellings that contentPath resolves alike share
// one entry. A file is read and parsed only when its key is absent.
std::shared_ptr<const AnimatorController> loadController(const std::string& path, std::string& error) {
    const std::string full = contentPath(path);
    auto it = cache().find(full);
    if (it == cache().end()) {
        CacheEntry entry;
        if (auto text = readTextFile(full)) {
            std::string why;
            entry.controller = parseController(*text, why);
            // The name is filled in before the entry enters the cache, while nothing else holds
            // the controller. Casting const away is allowed because parseController creates the
            // object as non-const. The stored name is the path as the first caller wrote it.
            if (entry.controller) std::const_pointer_cast<AnimatorController>(entry.controller)->file = path;
            else entry.error = "controller file '" + full + "': " + why;
        } else {
            entry.error = "controller file '" + full + "' not found or unreadable";
        }
        // Failures are stored as well, so a file repaired on disk is read again only after
        // clearControllerCache.
        it = cache().emplace(full, std::move(entry)).first;
    }
    // Assigned on success too, which clears any old message in the caller's string.
    error = it->second.error;
    return it->second.controller;
}

// Controllers still held through a shared_ptr stay alive; the next load parses the file again and
// returns a new object.
void clearControllerCache() { cache().clear(); }

}  // namespace engine
