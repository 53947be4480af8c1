// Slider: a horizontal bar; pressing or dragging sets the value from the pointer's x across
// the element's rectangle and calls the change operation when the value changed.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui.h"

namespace engine {

void Slider::setValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (v == value) return;
    value = v;
    UiAction::callWithNumber(target.get(), method, value);
}

float Slider::normalized() const {
    return maxValue != minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
}

void Slider::onPointerDown(const PointerEvent& e) { setFromPointer(e.position); }
void Slider::onPointerDrag(const PointerEvent& e) { setFromPointer(e.position); }

void Slider::setFromPointer(glm::vec2 p) {
    if (!interactable) return;
    auto* rect = object().find<UiRect>();
    if (!rect) return;
    const ScreenRect r = rect->screenRect(runtime().screenSize());
    const float w = r.size().x;
    const float t = w > 0.0f ? std::clamp((p.x - r.min.x) / w, 0.0f, 1.0f) : 0.0f;
    setValue(minValue + t * (maxValue - minValue));
}

}  // namespace engine
