#pragma once

namespace engine { class ComponentRegistry; }

namespace game {
/// Registers every component class of player/ for scene files.
void registerPlayerComponents(engine::ComponentRegistry& registry);
}  // namespace game
