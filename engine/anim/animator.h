// Animator: an animation controller on an object. It keeps named parameters (bool,
// trigger, float, int), runs the state machine of its controller file over them, poses the
// object and its children from clips, and hands root motion to a component of the object
// that takes it (onRootMotion), or applies it itself when none does.
//
// Without a controller file every parameter set is created on first use, so code and tests
// can drive an Animator that has no clips. With a controller, only its parameters exist and
// setting an unknown one does nothing.
#pragma once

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
    /// Moves the float toward `target`, damped: after `dampTime` seconds of steps of
    /// `deltaTime` it has covered 1 - e^-1 (63 %) of a step change (see docs/animation.md).
    void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int v);
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    const std::vector<AnimatorParam>& parameters() const { return params_; }

    /// Name of the current state on a layer ("" without a controller).
    std::string currentStateName(int layer = 0) const;
    /// Normalised time of the current state on a layer: 1 per played length, growing.
    float normalizedTime(int layer = 0) const;
    /// Root position change of the last animation step, world space.
    glm::vec3 deltaPosition() const { return deltaPosition_; }
    /// Number of animation steps that delivered root motion so far.
    long rootMotionSteps() const { return rootMotionSteps_; }

    void onEnable() override;
    void onDisable() override;

    // --- used by the animation module --------------------------------------------------------
    /// Advances the state machine by dt (already scaled) and poses the object.
    void step(float dt);
    AnimatorParam* param(std::string_view name);
    const AnimatorParam* param(std::string_view name) const;
    void setDeltaPosition(const glm::vec3& d) { deltaPosition_ = d; ++rootMotionSteps_; }

private:
    AnimatorParam* paramFor(std::string_view name, ParamType type);

    std::vector<AnimatorParam> params_;
    std::shared_ptr<const AnimatorController> loaded_;
    std::unique_ptr<AnimatorState> state_;
    glm::vec3 deltaPosition_{0.0f};
    long rootMotionSteps_ = 0;
    bool registered_ = false;
};

}  // namespace engine
