// Physics queries and project settings.
//
// Layers: 0 is the default layer, 2 the layer of objects that rays ignore. The default mask
// of ray and sphere casts is every layer but 2. Whether queries hit trigger volumes is a
// project-wide setting (default: they do not), which a query may override.
#pragma once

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
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = false;
};
PhysicsSettings& physicsSettings();

/// Closest hit of a ray from `origin` along `direction` (normalised here) within maxDistance.
bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::UseGlobal);

/// Closest hit of a sphere of `radius` swept from `origin` along `direction` for maxDistance.
bool sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::UseGlobal);

}  // namespace engine
