#pragma once

namespace engine { class ComponentRegistry; }

namespace game {
/// Registers every component class of hazards/ for scene files.
void registerHazardsComponents(engine::ComponentRegistry& registry);
}  // namespace game
