// HintRecall: the HUD's small "?" button. showAgain() shows every hint of the level again
// (each object with a HideAfter or a Tutorial, shown or hidden), and a HideAfter starts its
// count again, so a hint that stepped out of the way can be read once more.
#pragma once

#include "engine/core/component.h"

namespace game {

class HintRecall : public engine::Component {
public:
    void showAgain();
};

}  // namespace game
