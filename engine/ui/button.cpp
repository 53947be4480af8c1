// Button: a click is a press and then a release by the same pointer with the pointer over
// the element at the release; the release is routed to the element that got the press
// wherever the pointer is, so a finger that slides off and lets go does not click.
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui.h"

namespace engine {

void Button::onPointerDown(const PointerEvent& e) {
    if (interactable) pressedBy_ = e.pointerId;
}

void Button::onPointerUp(const PointerEvent& e) {
    if (pressedBy_ != e.pointerId) return;  // the latest press on the button is the one that counts
    pressedBy_ = kNoPointer;
    if (!interactable || !isActive()) return;  // a button hidden under the finger does not click
    if (auto* rect = object().find<UiRect>())
        if (!rect->screenRect(runtime().screenSize()).contains(e.position)) return;
    click();
}

bool Button::click() { return UiAction::call(target.get(), method, argument); }

}  // namespace engine
