#pragma once

namespace engine { class ComponentRegistry; }

namespace game {
/// Registers every component class of puzzle/ for scene files.
void registerPuzzleComponents(engine::ComponentRegistry& registry);
}  // namespace game
