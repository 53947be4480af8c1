// Joystick: the fixed-position on-screen joystick. Its background stays where the scene
// put it and the handle moves inside it.
//
// While a pointer drags it, the raw input vector is the pointer's offset from the centre
// divided by the background's radius on screen, with the axis restriction applied; a
// vector not longer than the dead zone becomes (0, 0) and one longer than 1 is scaled to
// length 1. It is (0, 0) before any drag and after each release. horizontal()/vertical()
// apply the snap rule when the axis's snap switch is on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Joystick : public Component {
public:
    enum Axis { Both = 0, HorizontalOnly = 1, VerticalOnly = 2 };
    enum SnapAxis { SnapHorizontal = 1, SnapVertical = 2 };

    int axisOptions = Both;
    bool snapX = false;
    bool snapY = false;
    float deadZone = 0.0f;
    float handleRange = 1.0f;  ///< how far the handle travels, in background radii
    Ref<Object> handle;        ///< the handle's UI object, moved inside the background

    glm::vec2 rawInput() const { return input_; }
    float horizontal() const { return snapX ? snapFloat(input_.x, SnapHorizontal) : input_.x; }
    float vertical() const { return snapY ? snapFloat(input_.y, SnapVertical) : input_.y; }
    /// The snap rule for one axis value (axis 1 horizontal, 2 vertical).
    float snapFloat(float value, int snapAxis) const;
    /// The snap rule with the vector and axis restriction given (readers that apply it themselves).
    static float snapRule(float value, int snapAxis, glm::vec2 raw, int axisOptions);

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

    /// Sets the vector from a pointer at screen position p (exposed for tests).
    void setFromPointer(glm::vec2 p);
    /// The vector rules: `offset` from the centre in pixels, `radius` of the background in
    /// pixels, then axis restriction, dead zone and clamp to length 1.
    static glm::vec2 vectorFor(glm::vec2 offset, float radius, int axisOptions, float deadZone);
    /// True while a pointer holds the joystick.
    bool held() const { return pointer_ != kNoPointer; }

private:
    void setInput(glm::vec2 v);
    static constexpr int kNoPointer = -100;
    glm::vec2 input_{0.0f};
    int pointer_ = kNoPointer;
};

}  // namespace engine
