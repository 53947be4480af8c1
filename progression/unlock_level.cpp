/*
 * Merges raised end-zone flags into the unlock record, either straight in the save file or through
 * the level select's fields, which also decide which lock objects are hidden.
 */
#include "progression/unlock_level.h"

#include "progression/savesystem.h"

namespace game {

void saveRaisedFlags(engine::Runtime& rt) {
    // Stored unlocks are read first so that the save below keeps them.
    saveunlock record = savesystem::loadplayer(rt).value_or(saveunlock{});
    takeRaisedFlags(record);
    savesystem::save(rt, record);
}

void Unlocklevel::onActivate() {
    auto record = savesystem::loadplayer(runtime());
    if (!record) return;  // no record: every level stays as the fields say (locked)
#define SHAPES_TAKE_RECORD(N) levvel##N = record->levvel##N;
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_TAKE_RECORD)
#undef SHAPES_TAKE_RECORD
}

void Unlocklevel::onFrame() {
    // Flags and save come first, because a missing lock object ends the method below.
    takeRaisedFlags(*this);

    savesystem::SavePlayer(*this);

#define SHAPES_HIDE_LOCK(N)             \
    if (levvel##N == 1) {               \
        if (!level##N) return;          \
        level##N->setActive(false);     \
    }
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_HIDE_LOCK)
#undef SHAPES_HIDE_LOCK
}

}  // namespace game
