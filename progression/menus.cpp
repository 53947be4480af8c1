#include "progression/menus.h"

#include <algorithm>
#include <memory>

#include "carry/reset_carry_state.h"
#include "engine/core/runtime.h"
#include "progression/progress_text.h"

namespace game {

void MenuBase::Loadlevel(int sceneindex) {
    ResetCarryState();
    LoadAsynchronously(sceneindex);
}

void MenuBase::QuitGame() {
    runtime().quit();
    ResetCarryState();
}

void MenuBase::LoadAsynchronously(int sceneindex) {
    std::shared_ptr<engine::LoadOperation> op = runtime().beginSceneLoad(sceneindex);
    const char sep = deviceDecimalSeparator();
    // First step: begin the load, show the loading screen, then the check step at once.
    bool first = true;
    // Seconds the failure has been shown (-1: not yet). Shared: the runtime runs a copy of
    // the step each frame, so state kept in the step itself would not last.
    auto failShown = std::make_shared<float>(-1.0f);
    runtime().startRoutine(*this, [this, op, sep, first, failShown]() mutable {
        if (first) {
            first = false;
            if (!loadingScreen) return false;
            loadingScreen->setActive(true);
        }
        if (op->done && op->failed) {
            // A scene that cannot be loaded leaves the player where they were, not behind
            // a loading screen that never ends; the screen says so for a moment first.
            if (!loadingScreen) return false;
            if (*failShown < 0.0f) {
                *failShown = 0.0f;
                if (slider) slider->value = 0.0f;
                if (progressText) progressText->text = kLoadFailedText;
            }
            *failShown += runtime().time().unscaledFrame();
            if (progressText && *failShown < kLoadFailedSeconds) return true;
            loadingScreen->setActive(false);
            return false;
        }
        if (op->done) return false;
        if (!slider) return true;  // this step stops here; the next frame tries again
        slider->value = loadFraction(op->progress);
        if (!progressText) return true;
        progressText->text = game::progressText(op->progress, sep);
        return true;
    });
}

void pausemenuu::pause() { runtime().time().scale = 0.0f; }
void pausemenuu::resume() { runtime().time().scale = 1.0f; }

}  // namespace game
