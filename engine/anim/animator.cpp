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
/// Bindings are numbered across all Animators, so that an id resolved for one that has gone
/// never matches another made at the same address.
std::uint64_t nextBinding() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Animator::Animator() : binding_(nextBinding()), serial_(nextSerial()) {}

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

AnimatorParam* Animator::paramFor(const AnimatorParamId& id) {
    // Resolved once per Animator and binding; "no such parameter" is kept as well (a
    // controller's parameters change only with the next binding).
    if (id.owner_ != this || id.binding_ != binding_) {
        AnimatorParam* p = paramFor(id.name_, id.type_);
        id.owner_ = this;
        id.binding_ = binding_;
        id.index_ = p ? static_cast<int>(p - params_.data()) : -1;
        return p;
    }
    return id.index_ < 0 ? nullptr : &params_[static_cast<std::size_t>(id.index_)];
}

const AnimatorParam* Animator::paramAt(const AnimatorParamId& id) const {
    if (id.owner_ == this && id.binding_ == binding_)
        return id.index_ < 0 ? nullptr : &params_[static_cast<std::size_t>(id.index_)];
    const AnimatorParam* p = param(id.name_);
    return p && p->type == id.type_ ? p : nullptr;
}

namespace {
void dampFloat(AnimatorParam* p, float target, float dampTime, float dt) {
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
void setFloatNow(AnimatorParam* p, float v) {
    if (!p) return;
    p->f = v;
    p->velocity = 0.0f;
}
}  // namespace

void Animator::setBool(const AnimatorParamId& id, bool v) {
    if (id.type_ != ParamType::Bool) return;
    if (auto* p = paramFor(id)) p->b = v;
}
void Animator::setTrigger(const AnimatorParamId& id) {
    if (id.type_ != ParamType::Trigger) return;
    if (auto* p = paramFor(id)) p->b = true;
}
void Animator::resetTrigger(const AnimatorParamId& id) {
    if (id.type_ != ParamType::Trigger) return;
    if (auto* p = paramFor(id)) p->b = false;
}
void Animator::setFloat(const AnimatorParamId& id, float v) {
    if (id.type_ == ParamType::Float) setFloatNow(paramFor(id), v);
}
void Animator::setFloat(const AnimatorParamId& id, float target, float dampTime, float deltaTime) {
    if (id.type_ == ParamType::Float) dampFloat(paramFor(id), target, dampTime, deltaTime);
}
void Animator::setInteger(const AnimatorParamId& id, int v) {
    if (id.type_ != ParamType::Int) return;
    if (auto* p = paramFor(id)) p->i = v;
}
bool Animator::getBool(const AnimatorParamId& id) const {
    const AnimatorParam* p = paramAt(id);
    return p && p->b;
}
float Animator::getFloat(const AnimatorParamId& id) const {
    const AnimatorParam* p = paramAt(id);
    return p ? p->f : 0.0f;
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

void Animator::setFloat(std::string_view n, float v) { setFloatNow(paramFor(n, ParamType::Float), v); }

void Animator::setFloat(std::string_view n, float target, float dampTime, float dt) {
    dampFloat(paramFor(n, ParamType::Float), target, dampTime, dt);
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
    binding_ = nextBinding();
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
