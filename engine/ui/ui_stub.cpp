// Placeholder until the interface module lands.
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_module.h"

namespace engine {

// Parent rectangles and `scale` play no part: the element is placed against the whole screen. On a
// screen 1000 pixels wide, the default anchors, pivot and size give a = b = 500, sz = 100 and piv
// = 500, so x runs from 450 to 550.
ScreenRect UiRect::screenRect(glm::vec2 screen) const {
    glm::vec2 a = anchorMin * screen, b = anchorMax * screen;
    glm::vec2 sz = (b - a) + size;
    glm::vec2 piv = (a + b) * 0.5f + position;
    ScreenRect r;
    r.min = piv - pivot * sz;
    r.max = r.min + sz;
    return r;
}

bool UiAction::invoke(const std::string&) const { return false; }
void Button::onPointerDown(const PointerEvent& e) { pressedBy_ = e.pointerId; }
void Button::onPointerUp(const PointerEvent&) { pressedBy_ = -100; }
bool Button::click() { return false; }
// Only stores the clamped value; `target` and `method` are not used.
void Slider::setValue(float v) { value = glm::clamp(v, minValue, maxValue); }
// An empty or reversed range gives 0, which also avoids dividing by zero; value 3 in the range 2
// to 6 gives 0.25.
float Slider::normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f; }
void Slider::onPointerDown(const PointerEvent& e) { setFromPointer(e.position); }
void Slider::onPointerDrag(const PointerEvent& e) { setFromPointer(e.position); }
void Slider::setFromPointer(glm::vec2) {}

float Joystick::snapFloat(float value, int axis) const { return snapRule(value, axis, input_, axisOptions); }
// Hands the value back whatever the axis, input or options, so snapFloat() returns its argument
// unchanged.
float Joystick::snapRule(float value, int, glm::vec2, int) { return value; }
void Joystick::onPointerDown(const PointerEvent& e) { setFromPointer(e.position); }
void Joystick::onPointerDrag(const PointerEvent& e) { setFromPointer(e.position); }
void Joystick::onPointerUp(const PointerEvent&) { input_ = glm::vec2(0.0f); }
void Joystick::setFromPointer(glm::vec2) {}

void registerUiComponents(ComponentRegistry&) {}
std::unique_ptr<Module> makeUiModule() { return std::make_unique<Module>(); }

}  // namespace engine
