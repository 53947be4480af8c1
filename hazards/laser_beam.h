// ss: draws a laser beam. Every frame a ray from the object along its forward direction
// (no length limit, every layer but the ray-ignoring one, trigger hits as the project's
// physics setting says) sets the two-point line: point 0 at the object, point 1 at the
// first obstacle. With nothing hit, point 1 is forward x 50000 as a world position (far
// enough to look endless). The beam is only a picture: laser-guarded zones do the harm.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"

namespace game {

class ss final : public engine::Component {
public:
    static constexpr const char* kClassName = "ss";
    static constexpr float kFarPoint = 50000.0f;

    /// The line renderer on the component's own object, taken at activation.
    engine::Ref<engine::LineRenderer> lr;

    void onActivate() override;
    void onFrame() override;
};

}  // namespace game
