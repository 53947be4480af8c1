// PointLight: a small coloured light that shines on what stands near its object (lava's warm
// glow on the character, a pad lit by its shape). It fades to nothing at `range`; only the
// few lights nearest the camera are drawn (glow_lights.h), so a level may have many.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PointLight : public Component {
public:
    Color32 color{255, 140, 60, 255};  ///< warm orange by default
    float intensity = 1.0f;            ///< strength at the light's centre
    float range = 4.0f;                ///< world units at which the light has faded out
    glm::vec3 offset{0.0f};            ///< local offset from the object's origin
};

}  // namespace engine
