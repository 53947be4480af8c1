// The built-in convex shapes that MeshCollider.primitive names. Each fits a 1x1x1 box centred
// on the origin and lies flat (its thin axis is Y); docs/physics.md gives the sizes, which the
// renderer's meshes of the same names follow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// The hull points of a built-in shape ("torus", "star", "triangle", "cylinder"), or null.
/// The physics world uses an exact cylinder for "cylinder"; its points are an outline.
const std::vector<glm::vec3>* primitivePoints(std::string_view name);
/// Every built-in shape name.
const std::vector<std::string>& primitiveNames();

}  // namespace engine
