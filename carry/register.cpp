#include "carry/register.h"

#include "engine/core/registry.h"

namespace game {
void registerCarryComponents(engine::ComponentRegistry&) {}
}  // namespace game
