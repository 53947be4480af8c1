// Registers the components that describe what is drawn (meshes, lines). The renderer itself
// lives in engine/render and is only built with the desktop backend.
#pragma once

#include "engine/core/registry.h"

namespace engine {
void registerRenderComponents(ComponentRegistry& registry);
/// The glow pieces (PointLight, GlowPulse); called by registerRenderComponents.
void registerGlowComponents(ComponentRegistry& registry);
}  // namespace engine
