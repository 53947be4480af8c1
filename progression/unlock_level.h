// Unlocklevel: the level-select component. It loads the unlock record once when it becomes
// active, and every frame takes over the raised end-zone flags, saves the record and hides
// the lock object of every unlocked level. Nothing here ever locks a level again. An end
// zone that raises its flag also saves at once (saveRaisedFlags), so an unlock is kept
// even when the application ends before a scene with the level select runs.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "progression/end_zones.h"
#include "progression/levels.h"

namespace engine { class Runtime; }

namespace game {

/// Sets levvelN to 1 for every level N whose end-zone flag is raised (the level select's
/// fields and the unlock record have the same names). Nothing is set back to 0.
template <class Levels>
void takeRaisedFlags(Levels& levels) {
#define SHAPES_TAKE_FLAG(N) \
    if (unlocklevel##N::yes##N) levels.levvel##N = 1;
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_TAKE_FLAG)
#undef SHAPES_TAKE_FLAG
}

/// Brings the stored record up to date with the raised flags at once, as the level select's
/// next frame would: read the record (none: all locked), take the flags, save it.
void saveRaisedFlags(engine::Runtime& rt);

class Unlocklevel : public engine::Component {
public:
#define SHAPES_LEVEL_FIELDS(N) std::int32_t levvel##N = 0;
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_LEVEL_FIELDS)
#undef SHAPES_LEVEL_FIELDS
#define SHAPES_LOCK_FIELDS(N) engine::Ref<engine::Object> level##N;
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_LOCK_FIELDS)
#undef SHAPES_LOCK_FIELDS

    void onActivate() override;
    void onFrame() override;
};

}  // namespace game
