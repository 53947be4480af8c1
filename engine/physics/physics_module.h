// The physics module: registers the physics components and steps each scene's world.
#pragma once

#include <memory>

#include "engine/core/module.h"
#include "engine/core/registry.h"

namespace engine {
void registerPhysicsComponents(ComponentRegistry& registry);
std::unique_ptr<Module> makePhysicsModule();
}  // namespace engine
