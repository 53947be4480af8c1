#include "puzzle/register.h"

#include "engine/core/registry.h"

namespace game {
void registerPuzzleComponents(engine::ComponentRegistry&) {}
}  // namespace game
