// GlowPulse: a slow animated glow for the MeshRenderers, LineRenderers and PointLights on its
// own object, so hazards read as alive and hot where pads, shapes and floors stand still.
// Each frame the glow strength is the value the scene gave at activation times
// 1 + depth × wave, where the wave runs smoothly between -1 and 1 once per `period` seconds
// of unscaled time (a paused game keeps glowing). `colorShift` blends the mesh colour
// toward `hotColor` at the wave's peak, which reads as a flowing surface. Disabling the
// component puts the values back.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"

namespace engine {


class GlowPulse : public Component {
public:
    float period = 2.0f;                 ///< seconds per pulse
    float depth = 0.35f;                 ///< 0..1, how far the glow swings around its value
    float phase = 0.0f;                  ///< 0..1, offset within the period (neighbours out of step)
    Color32 hotColor{255, 200, 60, 255}; ///< colour at the top of the pulse
    float colorShift = 0.0f;             ///< 0..1, how far the colour moves toward hotColor

    /// The wave at `seconds`: -1..1.
    float wave(float seconds) const;

    void onActivate() override;
    void onFrame() override;
    void onDisable() override;

private:
    struct MeshBase { Ref<MeshRenderer> mesh; glm::vec3 emission; Color32 color; };
    struct LineBase { Ref<LineRenderer> line; float emission; };
    struct LightBase { Ref<PointLight> light; float intensity; };
    std::vector<MeshBase> meshes_;
    std::vector<LineBase> lines_;
    std::vector<LightBase> lights_;
    float elapsed_ = 0.0f;
    void restore();
};

}  // namespace engine
