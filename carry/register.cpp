/*
 * Makes the carry classes known to the component registry by passing it to each family's register
 * function in turn, then adding the feedback classes directly, where the chained field calls bind
 * a name used in scenes to the member that receives its value.
 */
#include "carry/register.h"

#include "carry/bottuonbox2.h"
#include "carry/caged_carry.h"
#include "carry/carry_controller.h"
#include "carry/carry_sounds.h"
#include "carry/ledge.h"
#include "carry/platform_control.h"
#include "carry/return_zone.h"
#include "carry/take_light.h"
#include "carry/take_tap.h"
#include "carry/tap_sounds.h"
#include "engine/core/registry.h"

namespace game {
void registerCarryComponents(engine::ComponentRegistry& registry) {
    registerCarryControllers(registry);
    registerButtonRelay(registry);
    registerCagedCarry(registry);
    registerReturnZones(registry);
    registerPlatformControls(registry);
    registerLedges(registry);
    registerCarryFeedback(registry);
}

// What the player sees and hears of carrying; none of these changes a carry rule.
void registerCarryFeedback(engine::ComponentRegistry& registry) {
    // Only the settings are registered; what the light tracks at run time, such as its gathered
    // carriers, stays private.
    registry.add<TakeLight>("TakeLight")
        .field("button", &TakeLight::button)
        .field("approach", &TakeLight::approach)
        .field("glow", &TakeLight::glow)
        .summary("Lights over the take button while a take request is pending and highlights the shape it would take next.");
    // Scenes need not place this one: TakeLight adds it to its button at activation when none is
    // there.
    registry.add<TakeTap>("TakeTap").summary("Lets a tap on the take button shorter than a frame raise the request.");
    registry.add<CarrySounds>("CarrySounds").summary("Plays its PickUp and Drop children's sounds as carriers pick up and let go.");
    // The field may stay unset, as activation then takes the AudioSource on the same object.
    registry.add<TapSound>("TapSound").field("sound", &TapSound::sound).summary("Plays a click when its button is pressed.");
    registry.add<TapSounds>("TapSounds").summary("Gives every button below it a TapSound with its own click.");
}
}  // namespace game
