// HideOnBack: Escape (a phone's back key) hides this object, so a menu page opened over
// another (the level select over the main menu) goes back to it. Runs only while shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace game {

class HideOnBack : public engine::Component {
public:
    void onFrame() override {
        if (runtime().input().keyPressedThisFrame(engine::KeyEscape)) object().setActive(false);
    }
};

}  // namespace game
