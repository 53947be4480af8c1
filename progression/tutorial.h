// Tutorial: level 1's hint that teaches the controls step by step. Each step's text shows
// until the player has done it; then the next one shows:
//
//   1. walkText    until the joystick has been pushed (past 0.3) for 0.75 s of game time,
//   2. cameraText  until the drag field has turned the camera by 120 px of drag,
//   3. takeText    until TAKE is pressed,
//   4. throwText   until THROW is pressed,
//   then doneText (a recap), and the hint's own HideAfter (switched off until then) lets
//   it step out of the way. Doing a later step early does not skip ahead: each hint waits
//   for its own action once it shows. Shown again (the HUD's "?"), a finished tutorial
//   shows the recap.
//
// On the hint object itself. A missing control leaves its step waiting; a missing text
// shows nothing but the steps still advance.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"
#include "player/fixed_button.h"
#include "player/fixed_touch_field.h"

namespace game {

class Tutorial : public engine::Component {
public:
    enum Step { Walk, Camera, Take, Throw, Done };

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<FixedTouchField> touchField;
    engine::Ref<FixedButton> take;
    engine::Ref<FixedButton> throwButton;
    std::string walkText, cameraText, takeText, throwText, doneText;

    static constexpr float kWalkSeconds = 0.75f;
    static constexpr float kWalkPush = 0.3f;
    static constexpr float kCameraPixels = 120.0f;

    void onActivate() override;
    void onFrame() override;

    Step step() const { return step_; }

private:
    bool stepDone();
    void show();
    Step step_ = Walk;
    float progress_ = 0.0f;
};

}  // namespace game
