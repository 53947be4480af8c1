#include "engine/core/math.h"

#include <cmath>

namespace engine {

glm::vec3 toEulerDegrees(const glm::quat& q) {
    // Inverse of yaw(Y) * pitch(X) * roll(Z).
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = safeNormalize(forward);
    if (f == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward is parallel to up: pick any right axis perpendicular to it.
        r = glm::cross(glm::vec3(0, 0, 1), f);
        if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
