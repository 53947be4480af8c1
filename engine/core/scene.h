// Scene: the objects of one loaded level or menu, their components' step lists, and the
// per-scene systems (physics world, animation, interface canvas) that engine modules keep.
//
// Step lists hold only the components whose class overrides that step (hooks.h), in
// creation order. A scene is built first (by the loader or a test) and then started by the
// runtime: starting delivers onEnable to engine components and queues every active
// component for activation. Objects are destroyed at the end of the frame; references to
// them go stale (Ref<T>). Destroying the scene destroys its objects before its systems, so
// engine components can still unregister from their system while they go.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Runtime;
class Camera;

/// Base of a per-scene system kept by an engine module (physics world, animation, UI canvas).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
};

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex = -1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Runtime& runtime() const { return *runtime_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    /// Creates an object at the top level (or under `parent`, at local identity placement).
    Object& createObject(std::string name, Object* parent = nullptr);
    /// Destroys the object and its children at the end of the current frame.
    void destroy(Object& object);
    /// Top-level objects in creation order.
    std::vector<Object*> roots() const;
    /// Every object in creation order.
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    /// Object by slash-separated path of names from the top level, or null.
    Object* findPath(std::string_view path) const;
    /// First object with this tag (active or not), or null.
    Object* findWithTag(std::string_view tag) const;

    /// The active camera object tagged "MainCamera", looked up anew on every call; null if none.
    Camera* mainCamera() const;

    /// The scene's system of type S, made on first use with S(Scene&).
    template <class S>
    S& system() {
        auto key = std::type_index(typeid(S));
        auto it = systems_.find(key);
        if (it == systems_.end()) {
            auto made = std::make_unique<S>(*this);
            S& ref = *made;
            systemOrder_.push_back(made.get());
            systems_.emplace(key, std::move(made));
            return ref;
        }
        return static_cast<S&>(*it->second);
    }
    /// The system of type S if it was made, else null.
    template <class S>
    S* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    bool started() const { return started_; }

    // --- used by the runtime ----------------------------------------------------------
    void start();
    void runActivations();
    void runFrame();
    void runPhysicsStep();
    void runQuit();
    void flushDestroyed();

    // --- event delivery to the components of one object (physics, UI, animation) ---------
    void sendEnter(Object& target, Collider& other);
    void sendLeave(Object& target, Collider& other);
    void sendPointerDown(Object& target, const PointerEvent& e);
    void sendPointerUp(Object& target, const PointerEvent& e);
    void sendPointerDrag(Object& target, const PointerEvent& e);
    /// Delivers root motion; false when no component of the object takes it.
    bool sendRootMotion(Object& target);
    /// True when an active, activated component of the object has `hook`.
    bool hasReceiver(const Object& target, std::uint32_t hook) const;

    /// Grows whenever any object's placement or parent changes, so a system can tell in O(1)
    /// that nothing moved since it last looked.
    std::uint64_t placementEpoch() const { return placementEpoch_; }

    /// The objects with a follower (Object::setFollower) whose world placement, scale or layer
    /// changed since the last call, each once, in the order of their first change. The list stays
    /// valid until the next call.
    const std::vector<Object*>& takeMoved();
    /// Grows with every change that puts an object with a follower on the moved list (also
    /// when it is on the list already), so a system can tell that nothing it follows moved.
    std::uint64_t followedChanges() const { return followedChanges_; }
    /// Grows whenever an object changes parent.
    std::uint64_t hierarchyChanges() const { return hierarchyChanges_; }

    // --- used by Object -----------------------------------------------------------------
    void notePlacementChange() { ++placementEpoch_; }
    void noteMoved(Object& o) {
        ++followedChanges_;
        if (o.movedQueued_) return;
        o.movedQueued_ = true;
        moved_.push_back(&o);
    }
    void forgetMoved(Object& o);
    void noteHierarchyChange() { ++hierarchyChanges_; }
    void componentAdded(Component& c);
    void activeChanged(Object& o, bool nowActive);
    void registerCamera(Camera* c);
    void unregisterCamera(Camera* c);

private:
    using List = std::vector<Component*>;
    void runList(List& list, void (Component::*step)());
    void removeFromLists(Component* c);
    void queueActivation(Component& c);
    void notifyEnable(Component& c, bool on);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    bool started_ = false;
    std::uint64_t placementEpoch_ = 0;
    std::uint64_t followedChanges_ = 0;
    std::uint64_t hierarchyChanges_ = 0;
    std::vector<Object*> moved_, movedTaken_;

    std::vector<std::unique_ptr<Object>> objects_;
    List frameList_, physicsList_, quitList_;
    List pendingActivation_;
    std::vector<Object*> pendingDestroy_;
    std::vector<Camera*> cameras_;

    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
};

}  // namespace engine
