// TakeTap: on the take button, so a tap shorter than a frame still counts. The button's
// flags are polled once per frame, so a press and its release arriving in the same frame
// leave them as they were and the request would be lost; on such a release TakeTap hands
// every carry controller wired to the button a sampled press (`truebox`), as a one-frame
// press would have done. Longer presses are left to the controllers as before.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Carrier;

class TakeTap : public engine::Component {
public:
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override;
    void onFrame() override { pressedThisFrame_ = false; }

private:
    bool pressedThisFrame_ = false;
};

}  // namespace game
