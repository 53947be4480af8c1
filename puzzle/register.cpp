#include "puzzle/register.h"

#include "engine/core/registry.h"
#include "puzzle/door_cue_classes.h"
#include "puzzle/pad_classes.h"

namespace game {

// Pads and door cues have no fields a scene sets: the animation controller and the audio
// source are found on their own object at activation.
void registerPuzzleComponents(engine::ComponentRegistry& registry) {
#define PAD(cls, flags, ...) registry.add<cls>(#cls).summary("target pad");
#include "puzzle/pads.inl"
#include "puzzle/cue_pads.inl"
#undef PAD
#define CUE(cls, flags) registry.add<cls>(#cls).summary("door cue");
#include "puzzle/door_cues.inl"
#undef CUE
}

}  // namespace game
