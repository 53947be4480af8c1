// Camera: the view settings of a camera object. The scene's main camera is the active
// camera object tagged "MainCamera" (Scene::mainCamera). Projection values are scene data.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearPlane = 0.3f;     ///< world units
    float farPlane = 1000.0f;   ///< world units
    glm::vec3 skyTop{0.35f, 0.55f, 0.85f};     ///< sky gradient colour at the top of the view
    glm::vec3 skyHorizon{0.80f, 0.87f, 0.95f}; ///< sky gradient colour at the horizon
    float fogDensity = 0.01f;                  ///< light exponential fog, per world unit

    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

private:
    bool registered_ = false;
};

}  // namespace engine
