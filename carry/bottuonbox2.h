// bottuonbox2: a relay that copies a second pair of take and throw buttons into the
// `box1hold` controller on its own object every frame. Both components write that
// controller's sampled button states, so the one that runs last in a frame decides what the
// controller acts on next frame; wired to the same buttons, the order makes no difference.
#pragma once

#include "carry/carry_controller.h"

namespace game {

class bottuonbox2 : public engine::Component {
public:
    engine::Ref<FixedButton> Button3;  ///< the relay's take button
    engine::Ref<FixedButton> Button4;  ///< the relay's throw button

    void onActivate() override;
    void onFrame() override;

protected:
    engine::Ref<box1hold> sontrol;  ///< the box1hold on the same object, looked up at activation
};

void registerButtonRelay(engine::ComponentRegistry& registry);

}  // namespace game
