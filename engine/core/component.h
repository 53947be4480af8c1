// Component: a behaviour attached to a scene object.
//
// The engine calls a component once when it becomes active (onActivate, before its first
// frame), every frame (onFrame), every physics step (onPhysicsStep), when a collider enters
// or leaves the trigger volume of its object (onEnter/onLeave), when the animation system
// delivers root motion (onRootMotion) and for pointer presses on its UI element. Only the
// hooks a class overrides are called (see hooks.h). Steps are skipped while the component
// is disabled or its object is inactive in the hierarchy, and until it has been activated.
//
// onEnable/onDisable are for engine components (colliders, audio, renderers) that must
// follow the active state at once; gameplay uses onActivate.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/hooks.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class Scene;
class Runtime;
class Time;
class Log;
struct ComponentType;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Scene& scene() const;
    Runtime& runtime() const;
    const Time& time() const;
    Log& log() const;

    /// The registered type, or null for a component added from C++ without a registry entry.
    const ComponentType* type() const { return type_; }
    /// The registered class name, or "" when unregistered.
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActive() const;
    bool activated() const { return activated_; }
    std::uint32_t hooks() const { return hooks_; }

    const LifeToken& lifeToken() const { return life_; }

    virtual void onActivate() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onEnter(Collider&) {}
    virtual void onLeave(Collider&) {}
    virtual void onRootMotion() {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    /// The pointer that pressed this element moved (sent to the element that got the press).
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// The application is quitting (called on the current scene's active components).
    virtual void onQuit() {}

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    LifeToken life_ = makeLifeToken();
    std::uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool activated_ = false;
    bool enableNotified_ = false;  // onEnable delivered and not yet followed by onDisable
};

template <class T>
constexpr std::uint32_t computeHooks() {
    static_assert(std::is_base_of_v<Component, T>);
    using detail::overrides;
    std::uint32_t h = 0;
    if (overrides<T, decltype(&T::onActivate), void (Component::*)()>) h |= HookActivate;
    if (overrides<T, decltype(&T::onFrame), void (Component::*)()>) h |= HookFrame;
    if (overrides<T, decltype(&T::onPhysicsStep), void (Component::*)()>) h |= HookPhysicsStep;
    if (overrides<T, decltype(&T::onEnter), void (Component::*)(Collider&)>) h |= HookEnter;
    if (overrides<T, decltype(&T::onLeave), void (Component::*)(Collider&)>) h |= HookLeave;
    if (overrides<T, decltype(&T::onRootMotion), void (Component::*)()>) h |= HookRootMotion;
    if (overrides<T, decltype(&T::onPointerDown), void (Component::*)(const PointerEvent&)>) h |= HookPointerDown;
    if (overrides<T, decltype(&T::onPointerUp), void (Component::*)(const PointerEvent&)>) h |= HookPointerUp;
    if (overrides<T, decltype(&T::onEnable), void (Component::*)()>) h |= HookEnable;
    if (overrides<T, decltype(&T::onDisable), void (Component::*)()>) h |= HookDisable;
    if (overrides<T, decltype(&T::onQuit), void (Component::*)()>) h |= HookQuit;
    if (overrides<T, decltype(&T::onPointerDrag), void (Component::*)(const PointerEvent&)>) h |= HookPointerDrag;
    return h;
}

}  // namespace engine
