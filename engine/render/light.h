// Light: the scene's directional key light and its ambient light. The light shines along its
// object's forward direction; the first active Light in the scene is used, and a scene with
// none gets the renderer's default (a warm light from above and slightly behind the view).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
public:
    Color32 color{255, 242, 222, 255};       ///< key light colour (warm white)
    float intensity = 0.9f;                  ///< key light strength
    Color32 ambientColor{186, 204, 230, 255}; ///< light from the sky side; the ground side is a darker, warmer shade of it
    float ambientIntensity = 0.45f;
    bool shadows = true;                     ///< cast a shadow map
    float shadowDistance = 40.0f;            ///< world units in front of the camera that get shadows
};

}  // namespace engine
