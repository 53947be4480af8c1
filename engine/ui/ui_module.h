// The interface module: registers the interface elements and the joystick, routes pointer
// presses, drags and releases to elements.
#pragma once

#include <memory>

#include "engine/core/module.h"
#include "engine/core/registry.h"

namespace engine {
void registerUiComponents(ComponentRegistry& registry);
std::unique_ptr<Module> makeUiModule();
}  // namespace engine
