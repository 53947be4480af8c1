// Unlocklevel: the level-select component. It loads the unlock record once when it becomes
// active, and every frame takes over the raised end-zone flags, saves the record and hides
// the lock object of every unlocked level. Nothing here ever locks a level again.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "progression/levels.h"

namespace game {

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
