// Animator: an animation controller on an object. It keeps named parameters (bool,
// trigger, float, int), runs the state machine of its controller file over them, poses the
// object and its children from clips, and hands root motion to a component of the object
// that takes it (onRootMotion), or applies it itself when none does.
//
// Without a controller file every parameter set is created on first use, so code and tests
// can drive an Animator that has no clips. With a controller, only its parameters exist and
// setting an unknown one does nothing. Setting a parameter as another type than it has
// (a bool as a trigger) does nothing either. A controller that cannot be loaded logs one
// error and leaves the Animator without a controller.
//
// Code that sets the same parameters every step names them once, in an AnimatorParamId, and
// sets them through it: the name is looked up on first use and again only after the Animator
// has bound another controller, so a step compares no strings. Through an id a parameter
// behaves exactly as through its name (created on first use without a controller, nothing
// done for an unknown name or another type).
//
// The animation module steps every active Animator once per frame, in creation order
// (AnimationSystem): state machine, pose, then root motion. The controller file format and
// the rules of blending, transitions and root motion are in docs/animation.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct AnimatorController;  // parsed controller file (animation module)
struct AnimatorState;       // the running state machine (animation module)

enum class ParamType { Bool, Trigger, Float, Int };

struct AnimatorParam {
    std::string name;
    ParamType type = ParamType::Bool;
    float f = 0.0f;
    int i = 0;
    bool b = false;  // bool value, or "trigger set"
    float velocity = 0.0f;  // rate of change of a damped float, per second
};

class AnimationSystem;
class Animator;

/// A parameter named once and resolved on use (see above). One id may serve several Animators;
/// it is resolved again whenever it is used with another one.
class AnimatorParamId {
public:
    AnimatorParamId(std::string name, ParamType type) : name_(std::move(name)), type_(type) {}
    const std::string& name() const { return name_; }
    ParamType type() const { return type_; }

private:
    friend class Animator;
    std::string name_;
    ParamType type_;
    mutable const Animator* owner_ = nullptr;  ///< the Animator it was resolved for
    mutable std::uint64_t binding_ = 0;        ///< that Animator's binding then
    mutable int index_ = -1;                   ///< index in its parameters, or -1
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    std::string controller;       ///< path of the controller file, relative to content/
    bool applyRootMotion = true;  ///< root-motion switch
    float speed = 1.0f;           ///< playback speed

    void setBool(std::string_view name, bool v);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    /// Moves the float toward `target` as a critically damped spring (the parameter keeps
    /// its rate of change): from rest, a step change is 1 - 3e^-2 (about 59 %) covered after
    /// `dampTime` seconds, 98 % after three, whatever the step `deltaTime` (docs/animation.md).
    /// A `dampTime` of 0 or less sets the value at once.
    void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int v);
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // The same through an id (one whose type is not the call's does nothing).
    void setBool(const AnimatorParamId& id, bool v);
    void setTrigger(const AnimatorParamId& id);
    void resetTrigger(const AnimatorParamId& id);
    void setFloat(const AnimatorParamId& id, float v);
    void setFloat(const AnimatorParamId& id, float target, float dampTime, float deltaTime);
    void setInteger(const AnimatorParamId& id, int v);
    bool getBool(const AnimatorParamId& id) const;
    float getFloat(const AnimatorParamId& id) const;
    const std::vector<AnimatorParam>& parameters() const { return params_; }

    /// True when a controller file is loaded and running.
    bool hasController() const { return loaded_ != nullptr; }
    /// Number of layers of the controller (0 without one).
    int layerCount() const;

    /// Name of the current state on a layer ("" without a controller). During a cross-fade
    /// the current state is the one being faded in.
    std::string currentStateName(int layer = 0) const;
    /// Normalised time of the current state on a layer: 1 per played length, growing.
    float normalizedTime(int layer = 0) const;
    /// True while the layer cross-fades between two states.
    bool inTransition(int layer = 0) const;
    /// Root position change of the last animation step, world space.
    glm::vec3 deltaPosition() const { return deltaPosition_; }
    /// Number of animation steps that delivered root motion so far.
    long rootMotionSteps() const { return rootMotionSteps_; }

    void onActivate() override;
    void onEnable() override;
    void onDisable() override;

    /// Loads the controller named by `controller` (shared cache), records the rest pose of
    /// the object and the children its clips key, and starts every layer in its default
    /// state. Runs when the Animator becomes active; call it again after changing `controller`.
    void rebind();

    // --- used by the animation module --------------------------------------------------------
    /// One animation step of dt seconds of scaled frame time: advances the state machine by
    /// dt × speed, poses the object and delivers the root motion (onRootMotion of a component
    /// of the object that takes it, otherwise moved here if applyRootMotion is on).
    void step(float dt);
    AnimatorParam* param(std::string_view name);
    const AnimatorParam* param(std::string_view name) const;
    void setDeltaPosition(const glm::vec3& d) { deltaPosition_ = d; ++rootMotionSteps_; }
    /// Order of creation, for the system's step order.
    std::uint64_t serial() const { return serial_; }

private:
    AnimatorParam* paramFor(std::string_view name, ParamType type);
    AnimatorParam* paramFor(const AnimatorParamId& id);
    const AnimatorParam* paramAt(const AnimatorParamId& id) const;
    void leaveSystem();

    std::vector<AnimatorParam> params_;
    std::shared_ptr<const AnimatorController> loaded_;
    std::unique_ptr<AnimatorState> state_;
    glm::vec3 deltaPosition_{0.0f};
    long rootMotionSteps_ = 0;
    AnimationSystem* system_ = nullptr;  // set while registered
    std::uint64_t binding_ = 0;          // new whenever params_ is replaced (rebind)
    std::uint64_t serial_ = 0;
};

}  // namespace engine
