/*
 * Enters the drawable component types into the registry, pairing the names used from outside with
 * pointers to the C++ members. A chain begins with a type's registered name, binds its fields one
 * after another and closes with a one-line summary. registerRenderComponents is the entry point
 * and ends by calling registerGlowComponents, so a caller needs just the first.
 */
#include "engine/render/render_components.h"

#include "engine/render/glow_pulse.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& r) {
    // The quoted names stand apart from the C++ identifiers: renaming a member leaves its
    // registered name as it was until the string is changed too.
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
    // Calling registerGlowComponents again on the same registry would add both glow types a second
    // time.
    registerGlowComponents(r);
}

// Glow pieces: the hazards' warm light and slow pulse.
void registerGlowComponents(ComponentRegistry& r) {
    // A member added to PointLight stays out of the registry's reach until it gets a field line
    // here.
    r.add<PointLight>("PointLight")
        .field("color", &PointLight::color)
        .field("intensity", &PointLight::intensity)
        .field("range", &PointLight::range)
        .field("offset", &PointLight::offset)
        .summary("A small coloured light on what stands within its range.");
    r.add<GlowPulse>("GlowPulse")
        .field("period", &GlowPulse::period)
        .field("depth", &GlowPulse::depth)
        .field("phase", &GlowPulse::phase)
        .field("hotColor", &GlowPulse::hotColor)
        .field("colorShift", &GlowPulse::colorShift)
        .summary("Pulses the glow of the meshes, lines and point lights on its object.");
}

}  // namespace engine
