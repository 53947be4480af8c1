// ShadowCasterTracker: tells which shadow casters stood still and whether the cached shadow
// map of the still ones must be drawn again.
//
// The shadow map is kept between frames: casters that have not moved for a few frames are
// drawn once into a cached map, and only the ones that move are drawn over a copy of it each
// frame. The cached map is drawn again when the set of still casters changes (one starts
// moving, a moving one comes to rest, one appears or goes) or the light's matrix changes. A
// frame where nothing moved draws no shadow at all.
//
// Casters are told apart by their source (the component they come from), so the tracker
// needs no GL and is tested headless.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct ShadowCaster {
    const void* source = nullptr;
    int mesh = 0;
    glm::mat4 model{1.0f};
};

class ShadowCasterTracker {
public:
    /// Frames a caster must keep its placement before it joins the cached map.
    static constexpr int kSettleFrames = 8;

    /// Sorts this frame's casters into still and moving ones. True when the cached map must
    /// be drawn again (with still()); false when the one drawn before still holds.
    bool update(const std::vector<ShadowCaster>& casters, const glm::mat4& lightMatrix);
    /// Forgets the cached map (its texture was made anew): the next update draws it again.
    void invalidate() { cacheValid_ = false; }

    /// This frame's still casters, in a fixed order (by mesh, then by source).
    const std::vector<ShadowCaster>& still() const { return still_; }
    /// This frame's moving casters, as given.
    const std::vector<ShadowCaster>& moving() const { return moving_; }

private:
    struct History {
        glm::mat4 model{1.0f};
        int stillFrames = 0;
        std::uint32_t seen = 0;
    };
    std::unordered_map<const void*, History> history_;
    std::vector<ShadowCaster> still_, moving_, cached_;
    glm::mat4 cachedLight_{0.0f};
    bool cacheValid_ = false;
    std::uint32_t frame_ = 0;
};

}  // namespace engine
