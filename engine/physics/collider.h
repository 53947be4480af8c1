// Colliders: the collision shapes of an object. An object with colliders and no RigidBody is
// static scenery; colliders on the object of a RigidBody, or on its children, are that body's
// shape. Any collider may be a trigger volume: it reports colliders entering and leaving it
// (onEnter/onLeave on the components of its object), keeps a count of its occupants and
// pushes nothing. Triggers see dynamic and kinematic bodies, never other triggers or static
// scenery. A collider that is deactivated or destroyed while inside a trigger produces its
// leave at once, as it goes.
//
// Sizes are in the object's local space and scale with the object's world scale. At run time,
// change a size or the centre with the setters, or write the fields (the trigger flag,
// friction, a mesh's points) and call markDirty: the change takes effect before the next
// physics step or query. The world looks only at colliders so marked (and at those whose
// object moved), so a field written without markDirty goes unseen until then. A setter given
// the value the collider already has changes nothing, so code may set a size every step
// without the body being reshaped every step.
#pragma once

#include <cstdint>
#include <string>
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
    /// The enabled rigid body this collider belongs to (on its object or a parent), or null.
    RigidBody* attachedBody() const;
    /// For a trigger: the number of colliders inside it after the last physics step.
    int occupantCount() const;
    /// For a trigger: the colliders inside it, in the order they were created.
    std::vector<Collider*> occupants() const;
    /// Makes the world look at this collider's fields before the next step or query (call after
    /// writing them directly).
    void markDirty();

    void onEnable() override;
    void onDisable() override;
    ~Collider() override;

    // --- used by the physics world ----------------------------------------------------------
    void* handle = nullptr;       ///< the world's private data for this collider
    std::uint64_t builtVersion = 0;
    std::uint64_t version = 1;    ///< bumped by markDirty and by setters that change a value
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  ///< full extents, local units
    Shape shape() const override { return Shape::Box; }
    void setSize(const glm::vec3& s) {
        if (s == size) return;
        size = s;
        markDirty();
    }
};

/// A sphere; its radius scales with the largest axis of the object's world scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
    void setRadius(float r) {
        if (r == radius) return;
        radius = r;
        markDirty();
    }
};

/// A capsule along the object's local Y axis. height is the full height including the caps;
/// the radius scales with the larger of the X and Z world scales, the height with Y.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Shape shape() const override { return Shape::Capsule; }
    void setHeight(float h) {
        if (h == height) return;
        height = h;
        markDirty();
    }
    void setRadius(float r) {
        if (r == radius) return;
        radius = r;
        markDirty();
    }
    void setCenter(const glm::vec3& c) {
        if (c == center) return;
        center = c;
        markDirty();
    }
};

/// Level geometry or a convex shape from points: a convex hull of `points`, or, when
/// `triangles` is not empty and `convex` is false, a triangle mesh (indices into points, three
/// per triangle) for static scenery. `primitive` names a built-in convex shape ("torus",
/// "star", "triangle", "cylinder"; see docs/physics.md) used when points is empty. A mesh
/// collider that names no usable shape logs one error and collides with nothing. Call
/// markDirty after editing points or triangles at run time.
class MeshCollider : public Collider {
public:
    std::string primitive;
    std::vector<glm::vec3> points;
    std::vector<int> triangles;
    bool convex = true;
    Shape shape() const override { return Shape::Mesh; }
};

}  // namespace engine
