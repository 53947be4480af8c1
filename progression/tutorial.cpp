/*
 * Steps through hints one at a time: each frame stepDone() tests the current step's control, and
 * once it is done onFrame() advances step_, clears progress_ and redraws through show().
 * Activating again redraws the current step without resetting it.
 */
#include "progression/tutorial.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "progression/hide_after.h"

namespace game {

void Tutorial::onActivate() { show(); }

bool Tutorial::stepDone() {
    switch (step_) {
        case Walk:
            // Only time with the stick past kWalkPush adds up; letting go pauses the count without
            // clearing it.
            if (joystick && glm::length(glm::vec2(joystick->horizontal(), joystick->vertical())) > kWalkPush)
                progress_ += time().frame();
            return progress_ >= kWalkSeconds;
        case Camera:
            if (touchField) progress_ += std::abs(touchField->TouchDist.x);
            return progress_ >= kCameraPixels;
        case Take: return take && take->Pressed;
        case Throw: return throwButton && throwButton->Pressed;
        case Done: return false;
    }
    return false;
}

void Tutorial::show() {
    // Indexed by step_, so the order must match the Step enum.
    static constexpr std::string Tutorial::*texts[] = {&Tutorial::walkText, &Tutorial::cameraText, &Tutorial::takeText,
                                                       &Tutorial::throwText, &Tutorial::doneText};
    if (text) text->text = this->*texts[step_];
    // The hint stays until the steps are done; then its HideAfter counts from now.
    if (HideAfter* h = object().find<HideAfter>(); h && h->enabled() != (step_ == Done)) h->setEnabled(step_ == Done);
}

void Tutorial::onFrame() {
    if (step_ == Done || !stepDone()) return;
    step_ = static_cast<Step>(step_ + 1);
    // Walk counts seconds and Camera counts pixels, so a leftover must not carry over.
    progress_ = 0.0f;
    show();
}

}  // namespace game
