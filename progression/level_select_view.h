// The main menu's view of the player's progress (level_progress.h has the rules):
//
// LevelTiles, on the level select's grid: every child called "LevelN" is level N's tile. It
// gives each tile, in its first frame, three marks drawn over the tile and its lock: the level
// number on a locked tile (the lock's icon moves to the tile's corner), a star on a finished
// level and a "coming soon" line on a level the scene list does not hold (replacing the
// tile's own "Soon" text, which the lock covered). Every frame it shows the marks that apply.
// Tiles are found by name, so a tile added to the grid needs no wiring here.
//
// ContinueButton, on the main menu's Play button: the button loads the furthest unlocked
// level and its label reads "Continue"; on a fresh save it stays "Play" and loads level 1.
//
// LevelTitleText, on a text of the level-complete panel: shows the current scene's title,
// "Level 3 · The Ferry", from the scene's name, so the one HUD prefab serves every level.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "progression/level_progress.h"
#include "progression/unlock_level.h"

namespace game {

/// The unlock record as the level select holds it.
saveunlock recordOf(const Unlocklevel& levels);

class LevelTiles : public engine::Component {
public:
    engine::Ref<Unlocklevel> levels;  ///< the level select's record; null: a fresh save

    void onActivate() override;
    void onFrame() override;

private:
    struct Tile {
        int level = 0;
        engine::Ref<engine::Object> lock, number, finished, soon;
    };
    std::vector<Tile> tiles_;
    bool built_[kLastLevel + 1] = {};
};

class ContinueButton : public engine::Component {
public:
    engine::Ref<Unlocklevel> levels;  ///< the level select's record; null: a fresh save
    engine::Ref<engine::Text> label;  ///< reads "Play" or "Continue"

    void onFrame() override;
};

class LevelTitleText : public engine::Component {
public:
    void onActivate() override;
};

}  // namespace game
