#include "hazards/register.h"

#include "engine/core/registry.h"

namespace game {
void registerHazardsComponents(engine::ComponentRegistry&) {}
}  // namespace game
