/*
 * Remembers the glow values found at activation and writes scaled copies of them to the renderers
 * and lights each frame. Working from the stored values, not the last frame's, keeps rounding from
 * building up and lets disabling restore them exactly.
 */
#include "engine/render/glow_pulse.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

namespace {
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
Color32 toColor32(const glm::vec4& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
}  // namespace

float GlowPulse::wave(float seconds) const {
    // Written as a negation so a NaN period also gives a flat wave, besides zero and negative
    // ones.
    if (!(period > 0.0f)) return 0.0f;
    float turns = seconds / period + phase;
    return std::sin(turns * 6.2831853f);
}

void GlowPulse::onActivate() {
    meshes_.clear();
    lines_.clear();
    lights_.clear();
    std::vector<MeshRenderer*> m;
    std::vector<LineRenderer*> l;
    std::vector<PointLight*> p;
    object().findAll(m);
    object().findAll(l);
    object().findAll(p);
    for (auto* x : m) meshes_.push_back({x, x->emission, x->color});
    for (auto* x : l) lines_.push_back({x, x->emission});
    for (auto* x : p) lights_.push_back({x, x->intensity});
}

void GlowPulse::onFrame() {
    elapsed_ += time().unscaledFrame();
    float w = wave(elapsed_);
    float d = glm::clamp(depth, 0.0f, 1.0f);
    float gain = 1.0f + d * w;
    // Maps the wave from -1..1 to 0..1: the trough shows the base colour, the midpoint half of
    // `colorShift`, the peak all of it.
    float toHot = glm::clamp(colorShift, 0.0f, 1.0f) * (w * 0.5f + 0.5f);
    glm::vec4 hot = hotColor.toFloat();
    for (auto& b : meshes_) {
        if (!b.mesh) continue;
        b.mesh->emission = b.emission * gain;
        glm::vec4 base = b.color.toFloat();
        // The base alpha is kept, so the pulse never moves a mesh between the opaque and
        // transparent lists.
        glm::vec4 c = glm::mix(base, glm::vec4(glm::vec3(hot), base.a), toHot);
        b.mesh->color = toColor32(c);
    }
    for (auto& b : lines_) if (b.line) b.line->emission = b.emission * gain;
    for (auto& b : lights_) if (b.light) b.light->intensity = b.intensity * gain;
}

void GlowPulse::restore() {
    for (auto& b : meshes_) if (b.mesh) { b.mesh->emission = b.emission; b.mesh->color = b.color; }
    for (auto& b : lines_) if (b.line) b.line->emission = b.emission;
    for (auto& b : lights_) if (b.light) b.light->intensity = b.intensity;
}

void GlowPulse::onDisable() { restore(); }

}  // namespace engine
