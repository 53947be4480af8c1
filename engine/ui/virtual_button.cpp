// VirtualButton: holds a named virtual button of the input layer while pressed. It remembers
// which pointer pressed it so a stray release of another pointer does not let go, and it
// lets go when it is hidden or destroyed (a scene change), so the virtual button never
// stays held after its control disappears.
#include "engine/core/runtime.h"
#include "engine/ui/ui.h"

namespace engine {

void VirtualButton::onPointerDown(const PointerEvent& e) {
    pressedBy_ = e.pointerId;
    runtime().input().pressVirtual(name);
}

void VirtualButton::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pressedBy_) letGo();
}

void VirtualButton::onDisable() { letGo(); }

VirtualButton::~VirtualButton() { letGo(); }

void VirtualButton::letGo() {
    if (pressedBy_ == kNoPointer) return;
    pressedBy_ = kNoPointer;
    runtime().input().releaseVirtual(name);
}

}  // namespace engine
