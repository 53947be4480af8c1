// DrawList: what one frame shows, gathered from a scene without touching GL, so the rules
// (what is drawn, in which order) can be tested headless.
//
// Opaque meshes are grouped per built-in mesh (one instanced draw each), near to far by
// their centres; transparent ones
// (colour alpha below 255) are sorted back to front along the view direction; lines keep
// their points in world space. Inactive objects and disabled components are left out.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Scene;
class Camera;
class Light;

/// Per-instance data as the mesh shader reads it.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    float shadowCaster = 1.0f;  ///< 1 casts shadows, 0 does not
};

struct TransparentItem {
    int mesh = 0;
    MeshInstance instance;
    float depth = 0.0f;  ///< distance along the view direction
};

struct LineItem {
    std::vector<glm::vec3> points;
    float width = 0.05f;
    glm::vec4 color{1.0f};
    float emission = 1.0f;
};

/// The camera as the renderer uses it: +x right, +y up, +z forward in view space.
struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::quat rotation{1, 0, 0, 0};  ///< the camera's world rotation
    float fieldOfView = 60.0f, nearPlane = 0.3f, farPlane = 1000.0f, aspect = 1.0f;
};

/// The view of the camera on its object, for a screen of `aspect` (width / height).
View makeView(const Camera& camera, float aspect);

struct DrawList {
    std::vector<std::vector<MeshInstance>> opaque;  ///< indexed by builtinMeshIndex
    /// The renderer each opaque instance comes from, in the same order as `opaque` (tells the
    /// shadow cache which caster is which from frame to frame).
    std::vector<std::vector<const void*>> opaqueSources;
    std::vector<TransparentItem> transparent;       ///< back to front
    std::vector<LineItem> lines;
    const Light* light = nullptr;                   ///< first active Light, or null
    std::vector<std::string> unknownMeshes;         ///< mesh names that are not built in (drawn as boxes)
    void clear();
};

/// Fills `out` from the scene's active objects, seen from `view`.
void gatherDrawList(const Scene& scene, const View& view, DrawList& out);

}  // namespace engine
