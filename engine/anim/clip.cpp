// Sampling of clip curves and root motion. Keys are sorted by time (checked when the file
// is read). Looping clips wrap their time; a clip that does not loop holds its last pose.
#include <algorithm>
#include <cmath>

#include "engine/anim/controller.h"

namespace engine {

namespace {
template <class K>
std::size_t upperKey(const std::vector<K>& keys, float t) {
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const K& k) { return x < k.t; }) - keys.begin());
}
}  // namespace

glm::vec3 Vec3Curve::sample(float t) const {
    if (keys.empty()) return glm::vec3(0.0f);
    std::size_t hi = upperKey(keys, t);
    if (hi == 0) return keys.front().v;
    if (hi == keys.size()) return keys.back().v;
    const auto& a = keys[hi - 1];
    const auto& b = keys[hi];
    float span = b.t - a.t;
    float u = span > 0.0f ? (t - a.t) / span : 1.0f;
    if (ease == Ease::Smooth) u = u * u * (3.0f - 2.0f * u);
    return glm::mix(a.v, b.v, u);
}

bool BoolCurve::sample(float t) const {
    if (keys.empty()) return false;
    std::size_t hi = upperKey(keys, t);
    return hi == 0 ? keys.front().v : keys[hi - 1].v;
}

float AnimClip::timeAt(double nt) const {
    if (loop) {
        double f = nt - std::floor(nt);
        return static_cast<float>(f) * length;
    }
    return static_cast<float>(std::clamp(nt, 0.0, 1.0)) * length;
}

glm::vec3 AnimClip::rootDelta(double from, double to) const {
    if (root.empty() || from == to) return glm::vec3(0.0f);
    if (!loop) return root.sample(timeAt(to)) - root.sample(timeAt(from));
    // A looping root curve adds its whole-cycle change once per wrap, so walking keeps going.
    double loops = std::floor(to) - std::floor(from);
    glm::vec3 cycle = root.sample(length) - root.sample(0.0f);
    return root.sample(timeAt(to)) - root.sample(timeAt(from)) + static_cast<float>(loops) * cycle;
}

}  // namespace engine
