/*
 * Feeds names, active flags and raw float bytes into one running 64-bit value, so the order of the
 * objects matters as well as their content. Position and rotation are world values, while scale is
 * the local one.
 */
#include "app/state_hash.h"

#include <cstring>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace app {

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void floats(const float* f, std::size_t n) { bytes(f, n * sizeof(float)); }
};

}  // namespace

std::uint64_t stateHash(engine::Runtime& rt) {
    engine::Scene* scene = rt.scene();
    if (!scene) return 0;
    Fnv fnv;
    for (const auto& o : scene->objects()) {
        fnv.bytes(o->name().data(), o->name().size());
        const char active = o->activeInHierarchy() ? 1 : 0;
        fnv.bytes(&active, 1);
        const glm::vec3 p = o->worldPosition();
        const glm::quat r = o->worldRotation();
        const glm::vec3 s = o->localScale();
        // Copied into a plain array so that exactly ten floats are hashed in a fixed order,
        // without padding.
        const float values[] = {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z};
        fnv.floats(values, std::size(values));
    }
    return fnv.h;
}

}  // namespace app
