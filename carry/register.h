#pragma once

namespace engine { class ComponentRegistry; }

namespace game {
/// Registers every component class of carry/ for scene files.
void registerCarryComponents(engine::ComponentRegistry& registry);
}  // namespace game
