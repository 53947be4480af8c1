// A level's puzzle starts afresh: every pad and door cue flag is lowered when a scene is
// built, so an arrival left unanswered in the previous scene (a box on its pad, then Retry)
// never counts towards a rule in the next one. Nothing else class-wide changes.
#pragma once

namespace engine { class ComponentRegistry; }

namespace game {

/// Lowers every class-wide flag that a target pad raises (the pad classes' own flags and the
/// door cue flags of levels 1 and 2). Every flag a door cue reads is one of these.
void lowerPuzzleFlags();

/// Makes the runtime that owns `registry` lower the puzzle flags whenever it starts a scene.
void lowerPuzzleFlagsAtSceneStart(engine::ComponentRegistry& registry);

}  // namespace game
