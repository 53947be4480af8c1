// Registration of the interface components under their scene-file names.
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_module.h"

namespace engine {

// UiAction finds a target's operations through its registered type, or by C++ type when the
// component carries none, so adding a type here is what lets buttons and sliders reach it by name.
void registerUiComponents(ComponentRegistry& r) {
    // screenRect() and layout() compute from these members on every call and cache nothing, so a
    // changed field shows in the next layout.
    r.add<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size)
        .field("raycastTarget", &UiRect::raycastTarget)
        .field("background", &UiRect::background)
        .field("scale", &UiRect::scale)
        .summary("An interface element's rectangle: anchors in the parent, pivot, offset and size in layout pixels.");
    r.add<Image>("Image")
        .field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .summary("A tinted sprite: a built-in shape or a PNG under content/.");
    r.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .summary("A text label.");
    // `argument` is registered as text and is parsed for the operation's argument kind only in
    // UiAction::call, so a bad number is logged at the call. `click` is bound to the void
    // clickNow(), which drops the bool that click() returns.
    r.add<Button>("Button")
        .field("target", &Button::target)
        .field("method", &Button::method)
        .field("argument", &Button::argument)
        .field("interactable", &Button::interactable)
        .method("click", &Button::clickNow)
        .summary("A click calls the operation `method` of `target` with `argument`.");
    // The fields bind straight to the members and bypass setValue(), which clamps. As a registered
    // operation, `setValue` can also be a button's `method`, with an `argument` such as 0.5 parsed
    // as a float.
    r.add<Slider>("Slider")
        .field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("interactable", &Slider::interactable)
        .field("fillColor", &Slider::fillColor)
        .field("backColor", &Slider::backColor)
        .field("target", &Slider::target)
        .field("method", &Slider::method)
        .method("setValue", &Slider::setValue)
        .summary("A horizontal slider; dragging sets the value and calls the change operation.");
    r.add<Joystick>("Joystick")
        .field("axisOptions", &Joystick::axisOptions)
        .field("snapX", &Joystick::snapX)
        .field("snapY", &Joystick::snapY)
        .field("deadZone", &Joystick::deadZone)
        .field("handleRange", &Joystick::handleRange)
        .field("handle", &Joystick::handle)
        .summary("The fixed-position on-screen joystick.");
    r.add<VirtualButton>("VirtualButton")
        .field("name", &VirtualButton::name)
        .summary("Holds the named virtual button of the input layer while pressed.");
}

}  // namespace engine
