/*
 * Clears flags by walking the pad classes' static entry tables, not the pads in a scene, so a flag
 * is lowered even where no such pad exists; one listed by several entries is simply written again.
 */
#include "puzzle/fresh_puzzle.h"

#include "engine/core/registry.h"
#include "puzzle/door_cue_classes.h"
#include "puzzle/pad_classes.h"

namespace game {

void lowerPuzzleFlags() {
    const std::span<const PadEntry> tables[] = {
#define PAD(cls, flags, ...) cls::table(),
#include "puzzle/pads.inl"
#include "puzzle/cue_pads.inl"
#undef PAD
    };
    for (auto table : tables)
        for (const PadEntry& entry : table)
            for (Flag* flag : entry.flags)
                if (flag) *flag = false;
}

void lowerPuzzleFlagsAtSceneStart(engine::ComponentRegistry& registry) {
    registry.onSceneStart([](engine::Scene&) { lowerPuzzleFlags(); });
}

}  // namespace game
