// Interface elements on a canvas in screen pixels (origin bottom-left, y up).
//
// An element is an object with a UiRect: anchors (fractions of the parent rectangle, the
// screen at the top level), a pivot, an offset and a size in pixels, so a layout fits any
// phone size. Images, texts, sliders, buttons and the joystick are components beside it.
// Pointer presses go to the topmost element under the pointer that is a raycast target
// (later siblings and children draw over earlier ones); the release and the drags of that
// pointer go to the element that got the press, wherever the pointer is then.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

struct ScreenRect {
    glm::vec2 min{0.0f}, max{0.0f};
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};  ///< offset of the pivot from the anchor point, pixels
    glm::vec2 size{100.0f};    ///< pixels (added to the anchor span when anchors differ)
    bool raycastTarget = true; ///< takes pointer presses
    /// Takes a press only where no other raycast target is, whatever the drawing order: a
    /// drag field over the whole screen that every button, also those drawn before it, is over.
    bool background = false;
    /// Multiplies sizes and offsets, so one layout reads well on small and large screens.
    /// 0 means: scale by the screen's shorter side / 720.
    float scale = 0.0f;

    /// The element's rectangle on a screen of `screen` pixels (walks up the parents that
    /// carry a UiRect; the element must be on an object).
    ScreenRect screenRect(glm::vec2 screen) const;
    /// The rectangle inside a given parent rectangle.
    ScreenRect layout(const ScreenRect& parentRect, glm::vec2 screen) const;
    /// `scale`, or the screen's shorter side / 720 when `scale` is 0.
    float effectiveScale(glm::vec2 screen) const;
};

class Image : public Component {
public:
    Color32 color{255, 255, 255, 255};  ///< tint, 8-bit components
    /// Built-in sprite ("rect", "circle", "rounded", "heart", "lock", "ring", "arrow", "star")
    /// or a PNG path relative to content/.
    std::string sprite = "rect";
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 32.0f;  ///< pixels at scale 1
    Color32 color{255, 255, 255, 255};
    int align = 1;           ///< 0 left, 1 centre, 2 right
};

/// Calls an operation of a component by name (see ComponentRegistry methods).
struct UiAction {
    Ref<Component> target;
    std::string method;
    std::string argument;  ///< parsed as the operation's argument kind
    /// Calls it; false when the target or the operation is missing or the argument does not
    /// parse as the operation's argument kind (the last two are logged as errors).
    bool invoke(const std::string& argOverride = {}) const;

    /// Calls `method` on `target` with `argument` parsed for the operation's argument kind.
    static bool call(Component* target, const std::string& method, const std::string& argument);
    /// Calls `method` on `target` with a number (a slider's change): a float operation gets
    /// it as it is, an int one rounded, a string one as text, one without argument nothing.
    static bool callWithNumber(Component* target, const std::string& method, float number);
};

/// A click (a press and a release over the element by the same pointer) calls the
/// operation `method` of `target` with `argument`.
class Button : public Component {
public:
    Ref<Component> target;
    std::string method;
    std::string argument;
    bool interactable = true;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    /// Calls the operation now (the autopilot and keyboard shortcuts use it).
    bool click();
    /// click() as an operation other elements may call by name.
    void clickNow() { click(); }

private:
    static constexpr int kNoPointer = -100;
    int pressedBy_ = kNoPointer;
};

/// A horizontal slider; dragging sets the value and calls the change operation with it.
class Slider : public Component {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    Color32 fillColor{90, 200, 120, 255};
    Color32 backColor{40, 40, 40, 200};
    Ref<Component> target;  ///< change operation (a float argument), optional
    std::string method;

    /// Sets the value (clamped) and calls the change operation when it changed.
    void setValue(float v);
    /// value mapped to 0..1.
    float normalized() const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;

private:
    void setFromPointer(glm::vec2 p);
};

/// An on-screen control that holds the named virtual button ("Jump") of the input layer
/// while a pointer presses it; readers ask input().virtualHeld(name).
class VirtualButton : public Component {
public:
    std::string name = "Jump";

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;
    ~VirtualButton() override;

private:
    void letGo();
    static constexpr int kNoPointer = -100;
    int pressedBy_ = kNoPointer;
};

}  // namespace engine
