// Collision shapes for colliders. A collider's sizes times its object's world scale give a
// shape description; the cache hands out one Bullet shape per distinct description, shared
// by every collider that asks for the same one (a level's many equal boxes share one shape).
// Shapes die with their last user.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

class btCollisionShape;

namespace engine::physics_detail {

struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Cylinder, Hull, Mesh };
    Kind kind = Kind::None;
    glm::vec3 dims{0.0f};  ///< box/cylinder half extents; sphere (r); capsule (r, cylinder length)
    std::vector<glm::vec3> points;  ///< hull or mesh points, scaled
    std::vector<int> triangles;     ///< mesh indices
    float smallestHalfExtent = 0.0f;  ///< for continuous collision detection
};

/// What collider `c` asks for at world scale `scale`. `forBody`: the shape moves, so a
/// triangle mesh becomes the hull of its points. On bad data: Kind::None and `error` set.
ShapeDesc describe(const Collider& c, const glm::vec3& scale, bool forBody, std::string& error);

class ShapeCache {
public:
    /// The shared shape for `desc`; null for Kind::None.
    std::shared_ptr<btCollisionShape> get(const ShapeDesc& desc);

private:
    std::map<std::string, std::weak_ptr<btCollisionShape>> shapes_;
};

}  // namespace engine::physics_detail
