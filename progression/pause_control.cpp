/*
 * Checks the blocking panels, Escape and window focus once per frame, in that order, and pauses or
 * resumes through the menu component while keeping the pause panel in step.
 */
#include "progression/pause_control.h"

#include "engine/core/input.h"
#include "engine/core/runtime.h"

namespace game {

namespace {
bool showing(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }
}  // namespace

void PauseControl::onActivate() { wasFocused_ = runtime().input().focused(); }

bool PauseControl::blocked() const { return showing(gameOver) || showing(levelComplete); }

void PauseControl::pauseNow() {
    if (blocked() || !menu) return;
    menu->pause();
    if (panel) panel->setActive(true);
}

void PauseControl::onFrame() {
    const engine::Input& input = runtime().input();
    const bool focused = input.focused();
    const bool lostFocus = wasFocused_ && !focused;
    // Stored before the early returns below, so focus lost behind a blocking panel is not taken
    // for a new loss once that panel closes.
    wasFocused_ = focused;

    const bool block = blocked();
    if (pauseButton && pauseButton->activeSelf() == block) pauseButton->setActive(!block);
    if (block) return;

    if (input.keyPressedThisFrame(engine::KeyEscape)) {
        if (panelShowing()) {
            if (menu) menu->resume();
            panel->setActive(false);
        } else {
            pauseNow();
        }
        return;
    }
    if (lostFocus && !panelShowing()) pauseNow();
}

}  // namespace game
