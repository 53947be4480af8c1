// FixedButton: the on-screen hold button. Its four flags always hold the same value: true
// from a press on the element until a release. Readers poll them once per frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/input.h"

namespace game {

class FixedButton : public engine::Component {
public:
    bool Pressed = false;
    bool Paressed = false;
    bool up = false;
    bool down = false;

    void onPointerDown(const engine::PointerEvent&) override { set(true); }
    /// Any release clears all four flags, even while another finger still holds the element;
    /// it arrives also when the button was hidden since the press (the routing sees to it).
    void onPointerUp(const engine::PointerEvent&) override { set(false); }

private:
    void set(bool v) { Pressed = Paressed = up = down = v; }
};

}  // namespace game
