#include "carry/take_tap.h"

#include "carry/carry_controller.h"
#include "carry/take_light.h"
#include "engine/core/object.h"

namespace game {

void TakeTap::onPointerDown(const engine::PointerEvent&) { pressedThisFrame_ = true; }

void TakeTap::onPointerUp(const engine::PointerEvent&) {
    if (!pressedThisFrame_) return;
    pressedThisFrame_ = false;
    auto* take = object().find<FixedButton>();
    if (!take) return;
    // Only carry controllers raise the request from the button; caged ones read theirs.
    for (auto& ref : carriersOf(scene(), take))
        if (auto* c = dynamic_cast<CarryControllerBase*>(ref.get())) c->truebox = true;
}

}  // namespace game
