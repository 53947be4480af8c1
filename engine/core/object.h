// Object: a scene object with its placement (transform), tag, layer, active flag and components.
//
// Placement is stored locally (position, rotation, scale relative to the parent). The world
// placement is derived from the parent chain when asked for and kept until the object or one
// of its ancestors changes (a change marks the object and everything below it stale), so a
// placement that does not change is computed once. Re-parenting keeps the world placement
// unless asked otherwise. An object under an inactive parent is inactive in the
// hierarchy; its components get no steps. Objects are owned by their Scene and are created
// and destroyed only through it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Scene;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    /// Tags are compared exactly and case-sensitively.
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool hasTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and, through the hierarchy, its children.
    void setActive(bool on);

    // --- placement -------------------------------------------------------------------
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);

    glm::vec3 worldPosition() const;
    glm::quat worldRotation() const;
    /// The world scale as far as it can be expressed per axis (exact without skew).
    glm::vec3 lossyScale() const;
    void setWorldPosition(const glm::vec3& p);
    void setWorldRotation(const glm::quat& r);
    /// Both at once (the rotation first), as one change.
    void setWorldPlacement(const glm::vec3& p, const glm::quat& r);
    /// Local-to-world matrix.
    glm::mat4 worldMatrix() const;

    glm::vec3 forward() const { return worldRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return worldRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return worldRotation() * glm::vec3(0, 1, 0); }

    /// Changes every time this object's own local placement or parent changes.
    std::uint64_t placementVersion() const { return placementVersion_; }

    /// The private data of a system that follows this object (the physics world). While one is
    /// set, every change of the object's world placement, scale (its own or an ancestor's) or
    /// layer puts the object on its scene's list of moved objects (Scene::takeMoved).
    void* follower() const { return follower_; }
    void setFollower(void* f);

    // --- hierarchy -------------------------------------------------------------------
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    /// Re-parents under `newParent` (null: top level). keepWorld keeps the world placement.
    void setParent(Object* newParent, bool keepWorld = true);
    bool isDescendantOf(const Object* other) const;
    /// Child by slash-separated relative path of names ("Arm/Hand"), or null.
    Object* findChild(std::string_view path) const;
    /// Slash-separated path of names from the top level.
    std::string path() const;

    // --- components ------------------------------------------------------------------
    template <class T>
    T* find() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* findInChildren() const;
    template <class T>
    void findAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }

    /// Adds a component made here; its hooks are read from T.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), computeHooks<T>(), nullptr);
        return ref;
    }
    /// Adds a component made elsewhere (the scene loader); hooks and type come from its registration.
    Component& attach(std::unique_ptr<Component> c, std::uint32_t hooks, const ComponentType* type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    const LifeToken& lifeToken() const { return life_; }

private:
    friend class Scene;
    Object(Scene& scene, std::string name);
    void refreshActive(bool parentActive);
    void bumpPlacement();
    /// Marks the world placement of this object and everything below it stale.
    void placementMoved();
    /// Adds (+1) or takes away (-1) this subtree's followed objects in the counts above it.
    void countFollowedAbove(int sign);
    /// Bring the cached world rotation and scale, or the world matrix and position, up to date
    /// (parents first). Apart, because rotations are asked for far more often and cost far less.
    void updateRotation() const;
    void updateWorld() const;
    /// False (and one log line per object) when a new placement value is not finite.
    bool acceptPlacement(bool finite, const char* what);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool reportedNonFinite_ = false;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    std::uint64_t placementVersion_ = 0;

    // The world placement as last derived: matrix and position stale while worldStale_ is set,
    // rotation and scale while rotationStale_ is.
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool worldStale_ = true;
    mutable bool rotationStale_ = true;
    bool movedQueued_ = false;  ///< on the scene's moved list
    void* follower_ = nullptr;
    int followedBelow_ = 0;     ///< objects with a follower in this subtree, this one included

    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_ = makeLifeToken();
};

template <class T>
T* Object::findInChildren() const {
    if (auto* t = find<T>()) return t;
    for (auto* c : children_)
        if (auto* t = c->findInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
