#include "engine/physics/primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// A donut of ring radius 0.35 and tube radius 0.15: 0.3 tall, 1.0 across. Only the outer half
// of the tube matters for the hull.
std::vector<glm::vec3> torus() {
    std::vector<glm::vec3> p;
    const float ring = 0.35f, tube = 0.15f;
    for (int i = 0; i < 24; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / 24.0f;
        for (int j = -2; j <= 2; ++j) {
            float b = kPi * 0.5f * static_cast<float>(j) / 2.0f;
            float r = ring + tube * std::cos(b);
            p.emplace_back(r * std::cos(a), tube * std::sin(b), r * std::sin(a));
        }
    }
    return p;
}

// A prism over an outline in the XZ plane, `thickness` tall; the outline is scaled and moved
// so that its bounding square is 1 wide and centred.
std::vector<glm::vec3> prism(std::vector<glm::vec2> outline, float thickness) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : outline) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const glm::vec2 mid = (lo + hi) * 0.5f;
    const float scale = 1.0f / std::max(hi.x - lo.x, hi.y - lo.y);
    std::vector<glm::vec3> p;
    for (float y : {-thickness * 0.5f, thickness * 0.5f})
        for (auto& v : outline) p.emplace_back((v.x - mid.x) * scale, y, (v.y - mid.y) * scale);
    return p;
}

// Five points and five inner corners at 0.4 of their radius, the first point along +Z.
std::vector<glm::vec3> star() {
    std::vector<glm::vec2> o;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * static_cast<float>(i) / 5.0f;
        float r = (i % 2 == 0) ? 1.0f : 0.4f;
        o.emplace_back(r * std::sin(a), r * std::cos(a));
    }
    return prism(o, 0.3f);
}

// An equilateral triangle of side 1, one corner along +Z.
std::vector<glm::vec3> triangle() { return prism({{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.8660254f}}, 0.3f); }

// Radius 0.5, height 1, along Y.
std::vector<glm::vec3> cylinder() {
    std::vector<glm::vec2> o;
    for (int i = 0; i < 32; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / 32.0f;
        o.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
    }
    return prism(o, 1.0f);
}

struct Entry {
    std::string name;
    std::vector<glm::vec3> points;
};

const std::vector<Entry>& table() {
    static const std::vector<Entry> t = {
        {"torus", torus()}, {"star", star()}, {"triangle", triangle()}, {"cylinder", cylinder()}};
    return t;
}

}  // namespace

const std::vector<glm::vec3>* primitivePoints(std::string_view name) {
    for (auto& e : table())
        if (e.name == name) return &e.points;
    return nullptr;
}

const std::vector<std::string>& primitiveNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& e : table()) n.push_back(e.name);
        return n;
    }();
    return names;
}

}  // namespace engine
