// Math vocabulary of the engine: GLM vectors and quaternions, plus the few helpers
// every layer needs. Normalising a (near-)zero vector gives the zero vector, never NaN.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cstdint>

namespace engine {

/// Unit vector along v, or the zero vector when v is (nearly) zero.
inline glm::vec3 safeNormalize(const glm::vec3& v) {
    float len2 = glm::dot(v, v);
    if (len2 < 1e-12f) return glm::vec3(0.0f);
    return v / std::sqrt(len2);
}

inline glm::vec2 safeNormalize(const glm::vec2& v) {
    float len2 = glm::dot(v, v);
    if (len2 < 1e-12f) return glm::vec2(0.0f);
    return v / std::sqrt(len2);
}

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as level files give them.
inline glm::quat eulerDegrees(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

/// Euler angles in degrees (inverse of eulerDegrees, for files and debugging).
glm::vec3 toEulerDegrees(const glm::quat& q);

/// Rotation whose forward (+z) axis points along `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity rotation.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

/// A colour in 8-bit components, as interface tints are given.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
    glm::vec4 toFloat() const { return glm::vec4(r, g, b, a) / 255.0f; }
};

}  // namespace engine
