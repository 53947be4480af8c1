// Colliders: the collision shapes of an object. An object with colliders and no RigidBody is
// static scenery. Any collider may be a trigger volume: it reports colliders entering and
// leaving it (onEnter/onLeave on the components of its object) and pushes nothing.
//
// Sizes are in the object's local space and scale with the object. Changing a size or the
// trigger flag at run time takes effect before the next physics step or query.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RigidBody;
class PhysicsWorld;

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    bool isTrigger = false;
    glm::vec3 center{0.0f};   ///< local offset of the shape
    float friction = 0.6f;
    float restitution = 0.0f;

    virtual Shape shape() const = 0;
    /// The rigid body this collider belongs to (on its object or a parent), or null.
    RigidBody* attachedBody() const;
    /// Marks the shape for rebuilding before the next step or query (call after changing sizes).
    void markDirty();

    void onEnable() override;
    void onDisable() override;
    ~Collider() override;

    // --- used by the physics world ----------------------------------------------------------
    void* handle = nullptr;       ///< the world's private data for this collider
    std::uint64_t builtVersion = 0;
    std::uint64_t version = 1;    ///< bumped by markDirty and size setters
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  ///< full extents, local units
    Shape shape() const override { return Shape::Box; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
};

/// A capsule along the object's local Y axis. height is the full height including the caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Shape shape() const override { return Shape::Capsule; }
    void setHeight(float h) { height = h; markDirty(); }
    void setRadius(float r) { radius = r; markDirty(); }
    void setCenter(const glm::vec3& c) { center = c; markDirty(); }
};

/// Level geometry or a convex shape from points: a convex hull of `points`, or, when
/// `triangles` is not empty, a static triangle mesh (indices into points, three per triangle).
/// `primitive` names a built-in mesh ("star", "triangle", "torus", ...) used when points is empty.
class MeshCollider : public Collider {
public:
    std::string primitive;
    std::vector<glm::vec3> points;
    std::vector<int> triangles;
    bool convex = true;
    Shape shape() const override { return Shape::Mesh; }
};

}  // namespace engine
