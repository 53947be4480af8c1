#include "progression/register.h"

#include "engine/core/registry.h"

namespace game {
void registerProgressionComponents(engine::ComponentRegistry&) {}
}  // namespace game
