// MeshRenderer: draws a built-in mesh at its object's placement with a simple material.
// Meshes are generated in code: "box", "sphere", "cylinder", "capsule", "torus", "star",
// "triangle" (a prism), "plane", "cone".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    Color32 color{200, 200, 200, 255};  ///< alpha below 255 draws it transparent
    glm::vec3 emission{0.0f};           ///< added light, 0..1 per channel
    bool castShadows = true;
    glm::vec3 offset{0.0f};             ///< local offset of the mesh
    glm::vec3 meshScale{1.0f};          ///< local scale of the mesh on top of the object's
};

}  // namespace engine
