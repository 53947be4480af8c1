// The camera's pull-in: where a camera that wants to stand at `wanted` may stand when it
// looks at a character whose body is around `pivot`. A sphere a little larger than the
// view's near corners is swept from the pivot to the wanted spot against the level's solid
// geometry only (static colliders and kinematic bodies: walls, doors, lifts), so the
// character, the shapes and the trigger volumes never push the camera in. The camera stops
// where the sphere first touches something, on the line from the pivot to the wanted spot.
//
// With the pivot straight above the orbited point and the camera looking at a point on
// that same vertical line, the pulled-in camera keeps its compass heading: camera-relative
// walking goes where it went before, only the view comes closer.
#pragma once

#include "engine/core/math.h"

namespace engine { class Scene; }

namespace game {

/// Radius of the swept sphere, world units: covers the near plane's corners at 0.3.
inline constexpr float kCameraPullInRadius = 0.35f;
/// Lowest pivot height above the orbited point, so the sphere never starts in the floor.
inline constexpr float kCameraPullInMinHeight = 1.0f;

/// `wanted`, or the first spot on the way from `pivot` to it where the sphere touches
/// solid geometry. A scene without physics, or nothing in the way, gives `wanted`.
glm::vec3 pullCameraIn(engine::Scene& scene, const glm::vec3& pivot, const glm::vec3& wanted);

}  // namespace game
