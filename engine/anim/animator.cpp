// Animator: parameters, the damped float, binding to a controller and the per-frame step.
//
// The damped float is a critically damped spring solved exactly over each step for a target
// held constant during the step, so the path it takes does not depend on the step size:
//
//   w = 2 / dampTime,  e = value - target,  v = rate of change
//   value' = target + (e + (v + w e) dt) exp(-w dt)
//   v'     = (v - w (v + w e) dt) exp(-w dt)
//
// From rest, after one damping time the remaining part of a step change is 3 e^-2 (40.6 %).
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/controller.h"
#include "engine/anim/state_machine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
std::uint64_t nextSerial() {
    static std::uint64_t counter = 0;  // main thread only, like every engine object
    return ++counter;
}
}  // namespace

Animator::Animator() : serial_(nextSerial()) {}

Animator::~Animator() { leaveSystem(); }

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

AnimatorParam* Animator::paramFor(std::string_view name, ParamType type) {
    if (auto* p = param(name)) return p->type == type ? p : nullptr;
    if (loaded_) return nullptr;
    AnimatorParam made;
    made.name = std::string(name);
    made.type = type;
    params_.push_back(std::move(made));
    return &params_.back();
}

void Animator::setBool(std::string_view n, bool v) {
    if (auto* p = paramFor(n, ParamType::Bool)) p->b = v;
}
bool Animator::getBool(std::string_view n) const {
    auto* p = param(n);
    return p && p->b;
}
void Animator::setTrigger(std::string_view n) {
    if (auto* p = paramFor(n, ParamType::Trigger)) p->b = true;
}
void Animator::resetTrigger(std::string_view n) {
    if (auto* p = paramFor(n, ParamType::Trigger)) p->b = false;
}
bool Animator::getTrigger(std::string_view n) const {
    auto* p = param(n);
    return p && p->type == ParamType::Trigger && p->b;
}

void Animator::setFloat(std::string_view n, float v) {
    if (auto* p = paramFor(n, ParamType::Float)) {
        p->f = v;
        p->velocity = 0.0f;
    }
}

void Animator::setFloat(std::string_view n, float target, float dampTime, float dt) {
    auto* p = paramFor(n, ParamType::Float);
    if (!p) return;
    if (dampTime <= 0.0f) {
        p->f = target;
        p->velocity = 0.0f;
        return;
    }
    if (dt <= 0.0f) return;
    const float w = 2.0f / dampTime;
    const float e = p->f - target;
    const float b = p->velocity + w * e;
    const float decay = std::exp(-w * dt);
    p->f = target + (e + b * dt) * decay;
    p->velocity = (p->velocity - w * b * dt) * decay;
}

float Animator::getFloat(std::string_view n) const {
    auto* p = param(n);
    return p ? p->f : 0.0f;
}
void Animator::setInteger(std::string_view n, int v) {
    if (auto* p = paramFor(n, ParamType::Int)) p->i = v;
}
int Animator::getInteger(std::string_view n) const {
    auto* p = param(n);
    return p ? p->i : 0;
}
bool Animator::hasParameter(std::string_view n) const { return param(n) != nullptr; }

int Animator::layerCount() const { return loaded_ ? static_cast<int>(loaded_->layers.size()) : 0; }

std::string Animator::currentStateName(int layer) const {
    if (!loaded_ || !state_ || layer < 0 || layer >= layerCount()) return "";
    const auto& run = state_->layers[static_cast<std::size_t>(layer)];
    return loaded_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)].name;
}

float Animator::normalizedTime(int layer) const {
    if (!loaded_ || !state_ || layer < 0 || layer >= layerCount()) return 0.0f;
    return static_cast<float>(state_->layers[static_cast<std::size_t>(layer)].time);
}

bool Animator::inTransition(int layer) const {
    if (!loaded_ || !state_ || layer < 0 || layer >= layerCount()) return false;
    return state_->layers[static_cast<std::size_t>(layer)].from >= 0;
}

void Animator::rebind() {
    loaded_.reset();
    state_.reset();
    if (controller.empty()) return;
    std::string error;
    auto c = loadController(controller, error);
    if (!c) {
        log().error("Animator: " + error + "; running without a controller", &object());
        return;
    }
    // Values set before binding carry over where the controller has the same parameter.
    std::vector<AnimatorParam> params = c->parameters;
    for (auto& p : params)
        if (const AnimatorParam* old = param(p.name); old && old->type == p.type) p = *old;
    params_ = std::move(params);
    loaded_ = std::move(c);
    state_ = std::make_unique<AnimatorState>();
    state_->start(*loaded_, object());
}

void Animator::onActivate() { rebind(); }

void Animator::onEnable() {
    if (system_) return;
    system_ = &scene().system<AnimationSystem>();
    system_->add(*this);
}

void Animator::onDisable() { leaveSystem(); }

void Animator::leaveSystem() {
    if (!system_) return;
    system_->remove(*this);
    system_ = nullptr;
}

void Animator::step(float dt) {
    glm::vec3 local(0.0f);
    if (loaded_ && state_) {
        local = state_->advance(*loaded_, params_, dt * speed);
        state_->applyPose(*loaded_, params_);
    }
    Object& o = object();
    const glm::vec3 world = o.worldRotation() * local;
    setDeltaPosition(world);
    // A component that takes root motion decides what to do with it; the object is then
    // never moved here as well.
    Scene& s = o.scene();
    if (!s.sendRootMotion(o) && applyRootMotion && world != glm::vec3(0.0f)) o.setWorldPosition(o.worldPosition() + world);
}

}  // namespace engine
