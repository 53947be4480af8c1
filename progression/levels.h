// The manifest of unlockable levels: one X(N) per level N whose unlock is recorded (2 to 20).
// The save record's fields, the end zone classes and the level-select wiring are all
// expanded from this one list, so they cannot drift apart.
#pragma once

#define SHAPES_UNLOCKABLE_LEVELS(X) \
    X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20)

/// The levels that a load zone can name (1 to 20).
#define SHAPES_ALL_LEVELS(X) X(1) SHAPES_UNLOCKABLE_LEVELS(X)

namespace game {
constexpr int kUnlockableLevels = 19;  ///< levels 2..20
}  // namespace game
