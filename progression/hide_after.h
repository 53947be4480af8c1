// HideAfter: interface glue that hides its own object after it has been shown for a while
// of game time, so a level's opening hint steps out of the way once read. Each showing
// starts the count again; time paused in the pause menu does not count.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace game {

class HideAfter : public engine::Component {
public:
    float seconds = 8.0f;  ///< game time the object stays shown; 0 or less hides it at its first frame

    void onEnable() override { shownFor_ = 0.0f; }
    void onFrame() override {
        shownFor_ += time().frame();
        if (shownFor_ >= seconds) object().setActive(false);
    }

private:
    float shownFor_ = 0.0f;
};

}  // namespace game
