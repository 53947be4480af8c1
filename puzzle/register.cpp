#include "puzzle/register.h"

#include "engine/core/registry.h"
#include "puzzle/door_cue_classes.h"
#include "puzzle/door_marker.h"
#include "puzzle/fresh_puzzle.h"
#include "puzzle/pad_classes.h"
#include "puzzle/pad_feedback.h"

namespace game {

// Pads have no fields a scene sets (the animation controller is found on their own object
// at activation). A door cue's `ticketsorce` may be set by a scene, but is replaced at
// activation by the audio source on the cue's own object. Every scene the runtime starts
// begins with the puzzle flags lowered (fresh_puzzle.h).
void registerPuzzleComponents(engine::ComponentRegistry& registry) {
    lowerPuzzleFlagsAtSceneStart(registry);
#define PAD(cls, flags, ...) registry.add<cls>(#cls).summary("target pad");
#include "puzzle/pads.inl"
#include "puzzle/cue_pads.inl"
#undef PAD
#define CUE(cls, flags) registry.add<cls>(#cls).field("ticketsorce", &DoorCue::ticketsorce).summary("door cue");
#include "puzzle/door_cues.inl"
#undef CUE
    registry.add<PadFeedback>("PadFeedback")
        .field("flashTime", &PadFeedback::flashTime)
        .field("flash", &PadFeedback::flash)
        .field("markTime", &PadFeedback::markTime)
        .summary("Frames a pad, draws its shape's symbol and answers each shape that lands on it.");
    registry.add<DoorMarker>("DoorMarker")
        .field("showTime", &DoorMarker::showTime)
        .field("edge", &DoorMarker::edge)
        .summary("Marks the screen's edge toward a door that opened out of view.");
}

}  // namespace game
