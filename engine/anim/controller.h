// AnimatorController: a controller file as parsed, shared by every Animator that names it.
//
// It is plain data: parameters with their start values, the object paths its clips key,
// the clips (curves of position, rotation, scale and active flag per path, plus a root
// curve for root motion), and layers of states joined by transitions. Indices (clip,
// parameter, state, path) are resolved and checked when the file is read, so the running
// state machine never looks anything up by name. The file format is in docs/animation.md.
//
// Controllers are cached by file path for the process: a level full of doors parses
// door-open.json once. A file that fails to load is cached as failed too, with its error.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"

namespace engine {

enum class Ease { Linear, Smooth };

template <class V>
struct Keyframe {
    float t = 0.0f;
    V v{};
};

/// A curve of 3-vectors, sampled with clamping before the first and after the last key.
struct Vec3Curve {
    std::vector<Keyframe<glm::vec3>> keys;
    Ease ease = Ease::Linear;
    bool empty() const { return keys.empty(); }
    glm::vec3 sample(float t) const;
};

/// A stepped curve: the value of the last key at or before t (the first key before it).
struct BoolCurve {
    std::vector<Keyframe<bool>> keys;
    bool empty() const { return keys.empty(); }
    bool sample(float t) const;
};

enum Channel : unsigned {
    ChannelPosition = 1u << 0,
    ChannelRotation = 1u << 1,  // keys are Euler degrees, sampled per component, then turned into a rotation
    ChannelScale = 1u << 2,
    ChannelActive = 1u << 3,
};

struct ClipCurve {
    int path = 0;  ///< index into AnimatorController::paths
    Vec3Curve position, rotation, scale;
    BoolCurve active;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;  ///< seconds, > 0
    bool loop = false;
    std::vector<ClipCurve> curves;
    Vec3Curve root;  ///< root position over the clip (local space); its change is the root motion

    /// Clip time, in seconds, at a state's normalised time.
    float timeAt(double normalizedTime) const;
    /// Root position change between two normalised times (whole loops included).
    glm::vec3 rootDelta(double from, double to) const;
};

/// What a state plays: nothing, one clip, or a blend of motions by one or two floats.
struct Motion {
    enum class Kind { None, Clip, Blend1D, Blend2D };
    Kind kind = Kind::None;
    int clip = -1;                    ///< Kind::Clip
    int paramX = -1, paramY = -1;     ///< blend parameters (paramY for 2D only)
    std::vector<Motion> children;     ///< blends
    std::vector<glm::vec2> positions; ///< per child: threshold (x) or 2D position
};

struct Condition {
    enum class Op { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };
    Op op = Op::IsTrue;
    int param = -1;
    float value = 0.0f;
};

struct Transition {
    int to = -1;
    std::vector<Condition> conditions;
    bool usesExitTime = false;
    float exitTime = 0.0f;      ///< source normalised time
    float duration = 0.0f;      ///< cross-fade, seconds of animation time
    bool reverseOffset = false; ///< destination starts at 1 - source normalised time
    float offset = 0.0f;        ///< destination normalised start time otherwise
    bool restart = false;  ///< from-any transitions only
};

struct StateDef {
    std::string name;
    Motion motion;
    float speed = 1.0f;
    float startTime = 0.0f;            ///< normalised time when the layer starts in this state
    std::vector<Transition> transitions;
    std::vector<int> resetTriggers;    ///< triggers cleared every step while this state is current
};

struct LayerDef {
    std::string name;
    float weight = 1.0f;
    bool masked = false;
    std::vector<std::string> mask;
    std::vector<bool> pathInMask;      ///< per controller path; all true without a mask
    int defaultState = 0;
    std::vector<StateDef> states;
    std::vector<Transition> fromAny;  ///< checked before the current state's own
};

struct AnimatorController {
    std::string file;
    std::vector<AnimatorParam> parameters;  ///< with their start values
    std::vector<std::string> paths;         ///< keyed object paths; "" is the animated object
    std::vector<unsigned> pathChannels;     ///< per path: Channel bits keyed by any clip
    std::vector<AnimClip> clips;
    std::vector<LayerDef> layers;           ///< at least one
};

/// Parses a controller from JSON text. On failure returns null and sets `error` to
/// "<place>: <what>" (place as a JSON pointer, or "line N" for syntax errors).
std::shared_ptr<const AnimatorController> parseController(std::string_view text, std::string& error);

/// Loads (or returns the cached) controller at `path`, relative to the content folder or
/// absolute. On failure returns null and sets `error` to a message naming the file.
std::shared_ptr<const AnimatorController> loadController(const std::string& path, std::string& error);

/// Forgets every cached controller (tools that edit files, tests).
void clearControllerCache();

}  // namespace engine
