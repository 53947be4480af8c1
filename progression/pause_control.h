// PauseControl: what pauses the game besides the pause button, and when the button is not
// live. On the pause menu's object, beside pausemenuu.
//
//  - Escape (a phone's back key arrives as Escape) opens the pause panel and stops game
//    time; pressed again while the panel shows, it resumes, as the panel's Resume does.
//  - Losing the window's focus, or the app being hidden, opens the panel and stops game
//    time, so the game waits, paused, for the player to come back.
//  - While the game-over or the level-complete panel shows, the pause button is hidden
//    (those panels have their own Retry and Menu) and neither Escape nor focus loss pauses.
//
// A missing reference leaves out what needs it: no menu, nothing pauses; no panel, nothing
// is shown; no button, nothing is hidden.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "progression/menus.h"

namespace game {

class PauseControl : public engine::Component {
public:
    engine::Ref<pausemenuu> menu;               ///< stops and restarts game time
    engine::Ref<engine::Object> panel;          ///< the pause panel (shown while paused)
    engine::Ref<engine::Object> pauseButton;    ///< hidden while a blocking panel shows
    engine::Ref<engine::Object> gameOver;       ///< blocking panel
    engine::Ref<engine::Object> levelComplete;  ///< blocking panel

    void onActivate() override;
    void onFrame() override;

    /// Opens the pause panel and stops game time (nothing while a blocking panel shows).
    void pauseNow();

private:
    bool blocked() const;
    bool panelShowing() const { return panel && panel->activeSelf(); }
    bool wasFocused_ = true;
};

}  // namespace game
