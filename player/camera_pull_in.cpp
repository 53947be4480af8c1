/*
 * Treats the camera's place as a distance along the line from the pivot, shortened to the first
 * contact.
 */
#include "player/camera_pull_in.h"

#include "engine/physics/physics.h"

namespace game {

glm::vec3 pullCameraIn(engine::Scene& scene, const glm::vec3& pivot, const glm::vec3& wanted) {
    const glm::vec3 path = wanted - pivot;
    const float length = glm::length(path);
    // A path this short has no usable direction, and dividing by zero would give NaN.
    if (!(length > 1e-4f)) return wanted;
    const glm::vec3 dir = path / length;
    engine::RaycastHit hit;
    if (!engine::sphereCastScenery(scene, pivot, kCameraPullInRadius, dir, hit, length)) return wanted;
    return pivot + dir * hit.distance;
}

}  // namespace game
