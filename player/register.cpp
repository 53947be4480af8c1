#include "player/register.h"

#include "engine/core/registry.h"

namespace game {
void registerPlayerComponents(engine::ComponentRegistry&) {}
}  // namespace game
