// The point lights a frame draws: the `kMaxPointLights` active PointLights nearest the eye
// whose light reaches something in front of it. Gathered without GL so the choice can be
// tested headless; the mesh shader adds each one's light with a smooth fall-off to its range.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Scene;
struct View;

inline constexpr int kMaxPointLights = 4;

struct PointLightItem {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};  ///< colour × intensity, linear
    float range = 1.0f;
};

/// Fills `out` with at most kMaxPointLights lights, nearest to the eye first. Lights with no
/// range or no intensity, and lights wholly behind the eye, are left out.
void gatherPointLights(const Scene& scene, const View& view, std::vector<PointLightItem>& out);

/// Sets the mesh program's point light uniforms (the program must be in use; needs GL).
void setPointLightUniforms(unsigned int program, const std::vector<PointLightItem>& lights);

}  // namespace engine
