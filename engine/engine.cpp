/*
 * Registers the physics, animation, audio, interface and render component types with the Runtime's
 * registry, then adds the modules one by one in a fixed sequence that ends with the ads module.
 */
#include "engine/engine.h"

#include "engine/ads/ads_module.h"
#include "engine/anim/anim_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_module.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_module.h"

namespace engine {

void installEngine(Runtime& rt) {
    auto& reg = rt.registry();
    registerPhysicsComponents(reg);
    registerAnimationComponents(reg);
    registerAudioComponents(reg);
    registerUiComponents(reg);
    registerRenderComponents(reg);
    // Moving one of these lines changes the order of work in a frame.
    rt.addModule(makeUiModule());
    rt.addModule(makePhysicsModule());
    rt.addModule(makeAnimationModule());
    rt.addModule(makeAudioModule());
    rt.addModule(makeAdsModule(rt));
}

}  // namespace engine
