// LevelLock: on the lock drawn over a level button in the level select. While the lock is
// showing it takes every press that lands on it, so the button under it does nothing and a
// locked level cannot be started. The level select hides the lock of an unlocked level, and
// from then on presses reach the button.
#pragma once

#include "engine/core/component.h"

namespace game {

class LevelLock : public engine::Component {
public:
    void onPointerDown(const engine::PointerEvent&) override {}
    void onPointerUp(const engine::PointerEvent&) override {}
};

}  // namespace game
