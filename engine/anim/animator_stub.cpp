// Placeholder until the state machine lands: a parameter store without clips.
#include <algorithm>
#include <cmath>

#include "engine/anim/anim_module.h"
#include "engine/anim/animator.h"

namespace engine {

// Stores parameters in a flat vector and finds them by comparing names in turn; the setters that
// may create a parameter go through paramFor, the getters through param. These empty definitions
// complete the header's forward declarations, since destroying the unique_ptr to AnimatorState
// needs a complete type.
struct AnimatorController {};
struct AnimatorState {};

Animator::Animator() = default;
Animator::~Animator() = default;

AnimatorParam* Animator::param(std::string_view name) {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}
const AnimatorParam* Animator::param(std::string_view name) const {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}
// The pointer is good only until the next parameter is created, because push_back may move the
// whole vector.
AnimatorParam* Animator::paramFor(std::string_view name, ParamType type) {
    if (auto* p = param(name)) return p;
    // With a controller bound, an unknown name gives null and the setters skip it.
    if (loaded_) return nullptr;
    params_.push_back({std::string(name), type, 0.0f, 0, false});
    return &params_.back();
}
void Animator::setBool(std::string_view n, bool v) { if (auto* p = paramFor(n, ParamType::Bool)) p->b = v; }
bool Animator::getBool(std::string_view n) const { auto* p = param(n); return p && p->b; }
void Animator::setTrigger(std::string_view n) { if (auto* p = paramFor(n, ParamType::Trigger)) p->b = true; }
// Looks the name up with param, not paramFor, so resetting an unknown trigger does not create one.
void Animator::resetTrigger(std::string_view n) { if (auto* p = param(n)) p->b = false; }
bool Animator::getTrigger(std::string_view n) const { auto* p = param(n); return p && p->b; }
void Animator::setFloat(std::string_view n, float v) { if (auto* p = paramFor(n, ParamType::Float)) p->f = v; }
void Animator::setFloat(std::string_view n, float target, float dampTime, float dt) {
    auto* p = paramFor(n, ParamType::Float);
    if (!p) return;
    if (dampTime <= 0.0f) { p->f = target; return; }
    // The remaining distance shrinks by e^(-dt/dampTime): from 0 towards 1 with both at 0.1 s, the
    // value becomes about 0.63. Two half steps give the same result as one whole step.
    p->f = target + (p->f - target) * std::exp(-dt / dampTime);
}
float Animator::getFloat(std::string_view n) const { auto* p = param(n); return p ? p->f : 0.0f; }
void Animator::setInteger(std::string_view n, int v) { if (auto* p = paramFor(n, ParamType::Int)) p->i = v; }
int Animator::getInteger(std::string_view n) const { auto* p = param(n); return p ? p->i : 0; }
bool Animator::hasParameter(std::string_view n) const { return param(n) != nullptr; }
std::string Animator::currentStateName(int) const { return "Grounded"; }
float Animator::normalizedTime(int) const { return 0.0f; }
void Animator::onEnable() {}
void Animator::onDisable() {}
void Animator::step(float) {}

void registerAnimationComponents(ComponentRegistry&) {}
std::unique_ptr<Module> makeAnimationModule() { return std::make_unique<Module>(); }

}  // namespace engine
