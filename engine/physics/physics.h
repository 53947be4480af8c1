// Physics queries and project settings.
//
// Layers: 0 is the default layer, 2 the layer of objects that rays ignore; an object's layer
// is Object::layer() (0..31; other values count as 0). The default mask of ray and sphere
// casts is every layer but 2. Whether queries hit trigger volumes is a project-wide setting
// (default: they do not), which a query may override. Which layers collide with which (and
// which layers a trigger sees) is a project-wide table, all pairs by default.
//
// Queries see the placements that code set before the call: the world syncs moved objects
// first. Rays and sphere casts ignore colliders whose shape contains their starting point.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/math.h"

namespace engine {

class Scene;
class Collider;

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

/// Project-wide physics settings (content/settings.json sets them for the game).
struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< world gravity, m/s^2 (read before every step)
    bool queriesHitTriggers = false;
    int solverIterations = 10;
    /// Bit b of layerMasks[a]: layers a and b collide. Kept symmetric by setLayerCollision.
    /// Set it before bodies are built; pairs already touching keep touching until they part.
    std::array<std::uint32_t, 32> layerMasks = allPairs();

    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const { return (layerMasks[layerIndex(a)] >> layerIndex(b)) & 1u; }
    static int layerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

private:
    static constexpr std::array<std::uint32_t, 32> allPairs() {
        std::array<std::uint32_t, 32> a{};
        for (auto& m : a) m = kAllLayers;
        return a;
    }
};
/// The project's settings; tests may change them and put back PhysicsSettings{}.
PhysicsSettings& physicsSettings();

/// Closest hit of a ray from `origin` along `direction` (normalised here) within maxDistance.
bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::UseGlobal);

/// Closest hit of a sphere of `radius` swept from `origin` along `direction` for maxDistance.
bool sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::UseGlobal);

/// As sphereCast, against solid level geometry only: static colliders and kinematic bodies,
/// never trigger volumes or dynamic bodies (characters, shapes). For views that must not
/// end inside a wall but may pass through what moves about.
bool sphereCastScenery(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                       float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers);

class RigidBody;

/// Sweeps the shape of `body` (its colliders as the world built them, at its object's current
/// rotation) with the object's origin moving straight from `from` to `to`, against solid level
/// geometry only: static colliders and kinematic bodies, never trigger volumes, dynamic bodies
/// or the body itself. Geometry the shape already overlaps at `from` is skipped, as with the
/// casts. `hit.distance` is how far the origin got along the line before touching. False when
/// nothing is in the way or the body has no shape in the world yet.
bool sweepBody(Scene& scene, const RigidBody& body, const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
               std::uint32_t layerMask = kAllLayers);

/// The world-space bounding box of `body`'s shape where the world last placed it (synced
/// first). False when the body has no shape in the world yet.
bool bodyBounds(Scene& scene, const RigidBody& body, glm::vec3& min, glm::vec3& max);

}  // namespace engine
