#include "carry/register.h"

#include "carry/bottuonbox2.h"
#include "carry/caged_carry.h"
#include "carry/carry_controller.h"
#include "carry/ledge.h"
#include "carry/platform_control.h"
#include "carry/return_zone.h"
#include "engine/core/registry.h"

namespace game {
void registerCarryComponents(engine::ComponentRegistry& registry) {
    registerCarryControllers(registry);
    registerButtonRelay(registry);
    registerCagedCarry(registry);
    registerReturnZones(registry);
    registerPlatformControls(registry);
    registerLedges(registry);
}
}  // namespace game
