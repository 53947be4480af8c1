// The fixed-position joystick: the background stays where the layout puts it; the handle
// (a child element anchored at the background's centre) is moved to show the vector.
//
// The vector rules, in order: offset from the centre / background radius on screen; axis
// restriction; a length not above the dead zone gives (0, 0); a length above 1 is scaled to
// 1. The snap rule works on the angle between the raw vector and the screen's up (0, 1).
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
float signOf(float v) { return v > 0.0f ? 1.0f : -1.0f; }
}  // namespace

float Joystick::snapFloat(float value, int axis) const { return snapRule(value, axis, input_, axisOptions); }

float Joystick::snapRule(float value, int snapAxis, glm::vec2 raw, int axisOptions) {
    if (value == 0.0f) return 0.0f;
    if (axisOptions != Both) return signOf(value);
    const float len = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // The angle to (0, 1): acos of the normalised y, clamped against rounding.
    const float angle = len > 0.0f ? glm::degrees(std::acos(std::clamp(raw.y / len, -1.0f, 1.0f))) : 0.0f;
    switch (snapAxis) {
        case SnapHorizontal:
            if (angle < 22.5f || angle > 157.5f) return 0.0f;
            return signOf(value);
        case SnapVertical:
            if (angle > 67.5f && angle < 112.5f) return 0.0f;
            return signOf(value);
        default: return value;
    }
}

glm::vec2 Joystick::vectorFor(glm::vec2 offset, float radius, int axisOptions, float deadZone) {
    if (radius <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 v = offset / radius;
    if (axisOptions == HorizontalOnly) v.y = 0.0f;
    if (axisOptions == VerticalOnly) v.x = 0.0f;
    const float len = glm::length(v);
    if (len <= deadZone) return glm::vec2(0.0f);
    if (len > 1.0f) v /= len;
    return v;
}

void Joystick::onPointerDown(const PointerEvent& e) {
    pointer_ = e.pointerId;
    setFromPointer(e.position);
}

void Joystick::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) setFromPointer(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNoPointer;
    setInput(glm::vec2(0.0f));
}

void Joystick::onDisable() {
    pointer_ = kNoPointer;
    setInput(glm::vec2(0.0f));
}

void Joystick::setFromPointer(glm::vec2 p) {
    auto* rect = object().find<UiRect>();
    if (!rect) return;
    const ScreenRect r = rect->screenRect(runtime().screenSize());
    const glm::vec2 sz = r.size();
    setInput(vectorFor(p - r.center(), std::min(sz.x, sz.y) * 0.5f, axisOptions, deadZone));
}

void Joystick::setInput(glm::vec2 v) {
    input_ = v;
    Object* h = handle.get();
    if (!h) return;
    auto* hr = h->find<UiRect>();
    auto* rect = object().find<UiRect>();
    if (!hr || !rect) return;
    const glm::vec2 screen = runtime().screenSize();
    const glm::vec2 sz = rect->screenRect(screen).size();
    const float radius = std::min(sz.x, sz.y) * 0.5f;
    // The handle's offset is in its own layout pixels.
    hr->position = input_ * radius * handleRange / hr->effectiveScale(screen);
}

}  // namespace engine
