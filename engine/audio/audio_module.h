// The audio module: registers AudioSource and AudioMixer and mixes them on a device.
#pragma once

#include <memory>

#include "engine/core/module.h"
#include "engine/core/registry.h"

namespace engine {
void registerAudioComponents(ComponentRegistry& registry);
/// Headless: a null device that advances playback by time.
std::unique_ptr<Module> makeAudioModule();
}  // namespace engine
