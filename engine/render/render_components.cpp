#include "engine/render/render_components.h"

#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& r) {
    r.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("emission", &MeshRenderer::emission)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("offset", &MeshRenderer::offset)
        .field("meshScale", &MeshRenderer::meshScale)
        .summary("Draws a built-in mesh with a colour at the object's placement.");
    r.add<LineRenderer>("LineRenderer")
        .field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("emission", &LineRenderer::emission)
        .summary("A line through world-space points.");
    r.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambientColor", &Light::ambientColor)
        .field("ambientIntensity", &Light::ambientIntensity)
        .field("shadows", &Light::shadows)
        .field("shadowDistance", &Light::shadowDistance)
        .summary("The directional key light (along the object's forward) and the ambient light.");
}

}  // namespace engine
