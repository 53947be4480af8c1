// The animation module: registers Animator and advances every animator each frame.
#pragma once

#include <memory>

#include "engine/core/module.h"
#include "engine/core/registry.h"

namespace engine {
void registerAnimationComponents(ComponentRegistry& registry);
std::unique_ptr<Module> makeAnimationModule();
}  // namespace engine
