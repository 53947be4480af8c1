#pragma once

namespace engine { class ComponentRegistry; }

namespace game {
/// Registers every component class of progression/ for scene files.
void registerProgressionComponents(engine::ComponentRegistry& registry);
}  // namespace game
