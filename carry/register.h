#pragma once

namespace engine { class ComponentRegistry; }

namespace game {
/// Registers every component class of carry/ for scene files.
void registerCarryComponents(engine::ComponentRegistry& registry);
/// The carry feedback: take light and tap, pick-up and drop sounds, tap sounds.
void registerCarryFeedback(engine::ComponentRegistry& registry);
}  // namespace game
