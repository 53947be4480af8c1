/*
 * Looks up the box1hold once at activation, then writes button states straight into its sampled
 * flags each frame.
 */
#include "carry/bottuonbox2.h"

#include "engine/core/registry.h"

namespace game {

void bottuonbox2::onActivate() { sontrol = object().find<box1hold>(); }

void bottuonbox2::onFrame() {
    if (!sontrol || !Button3) return;
    sontrol->truebox = Button3->Pressed;
    // Without a throw button, truebox has already been copied and falsebox keeps the value it had.
    if (!Button4) return;
    sontrol->falsebox = Button4->Pressed;
}

void registerButtonRelay(engine::ComponentRegistry& registry) {
    registry.add<bottuonbox2>("bottuonbox2")
        .field("Button3", &bottuonbox2::Button3)
        .field("Button4", &bottuonbox2::Button4)
        .summary("Copies its take and throw buttons into the box1hold on the same object.");
}

}  // namespace game
