/*
 * Splits each frame's shadow casters into settled and moving ones from the placements remembered
 * per source, and reports whether the settled set or the light differs from what was last accepted
 * for the cached map.
 */
#include "engine/render/shadow_cache.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace engine {

namespace {
// Compares bits, so 0.0 and -0.0 count as different; that only costs an extra redraw.
bool same(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0; }

bool sameCasters(const std::vector<ShadowCaster>& a, const std::vector<ShadowCaster>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].source != b[i].source || a[i].mesh != b[i].mesh || !same(a[i].model, b[i].model)) return false;
    return true;
}
}  // namespace

bool ShadowCasterTracker::update(const std::vector<ShadowCaster>& casters, const glm::mat4& lightMatrix) {
    ++frame_;
    still_.clear();
    moving_.clear();
    for (const auto& c : casters) {
        auto [it, fresh] = history_.try_emplace(c.source);
        History& h = it->second;
        // A source first seen in frame 1 and left unmoved reaches a count of 8 in frame 9. A
        // skipped frame restarts the count.
        bool kept = !fresh && h.seen + 1 == frame_ && same(h.model, c.model);
        h.stillFrames = kept ? h.stillFrames + 1 : 0;
        h.model = c.model;
        h.seen = frame_;
        (h.stillFrames >= kSettleFrames ? still_ : moving_).push_back(c);
    }
    for (auto it = history_.begin(); it != history_.end();)
        it = it->second.seen == frame_ ? std::next(it) : history_.erase(it);
    // A fixed order, whatever order the view put them in: the depth drawn does not depend on it.
    std::sort(still_.begin(), still_.end(), [](const ShadowCaster& a, const ShadowCaster& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : std::less<const void*>()(a.source, b.source);
    });

    if (cacheValid_ && same(cachedLight_, lightMatrix) && sameCasters(cached_, still_)) return false;
    // Returning true records this set as drawn, so the caller must draw it.
    cached_ = still_;
    cachedLight_ = lightMatrix;
    cacheValid_ = true;
    return true;
}

}  // namespace engine
