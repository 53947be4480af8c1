// Mesh generation. The round shapes are surfaces of revolution built from a profile of
// (radius, height, normal) points; caps and prisms are fans. Each triangle is wound from
// the normals it was given, so a generator only has to supply outward normals.
#include "engine/render/mesh_data.h"

#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData m;

    std::uint32_t vertex(glm::vec3 p, glm::vec3 n) {
        m.vertices.push_back({p, safeNormalize(n)});
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    // Adds a triangle facing the way its vertex normals point; drops degenerate ones (poles).
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& A = m.vertices[a];
        const auto& B = m.vertices[b];
        const auto& C = m.vertices[c];
        glm::vec3 face = glm::cross(B.position - A.position, C.position - A.position);
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, A.normal + B.normal + C.normal) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }

    struct ProfilePoint {
        float r, y;      // distance from the y axis, height
        float nr, ny;    // normal in the (radial, up) plane
    };
    // Surface of revolution about y through consecutive profile points.
    void lathe(const std::vector<ProfilePoint>& profile, int segments) {
        std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
        for (const auto& p : profile)
            for (int s = 0; s <= segments; ++s) {
                float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
                vertex(dir * p.r + glm::vec3(0, p.y, 0), dir * p.nr + glm::vec3(0, p.ny, 0));
            }
        auto at = [&](std::size_t ring, int s) {
            return base + static_cast<std::uint32_t>(ring * static_cast<std::size_t>(segments + 1) + static_cast<std::size_t>(s));
        };
        for (std::size_t i = 0; i + 1 < profile.size(); ++i)
            for (int s = 0; s < segments; ++s) quad(at(i, s), at(i, s + 1), at(i + 1, s + 1), at(i + 1, s));
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void disc(float radius, float y, float facing, int segments) {
        std::uint32_t c = vertex({0, y, 0}, {0, facing, 0});
        std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            vertex({radius * std::sin(a), y, radius * std::cos(a)}, {0, facing, 0});
        }
        for (int s = 0; s < segments; ++s) tri(c, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
    }
    // A polygon (counter-clockwise in xy, star-shaped about the origin) extruded over z in [-0.5, 0.5].
    void prism(const std::vector<glm::vec2>& outline) {
        for (float side : {1.0f, -1.0f}) {
            std::uint32_t c = vertex({0, 0, 0.5f * side}, {0, 0, side});
            std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
            for (auto p : outline) vertex({p.x, p.y, 0.5f * side}, {0, 0, side});
            auto n = static_cast<std::uint32_t>(outline.size());
            for (std::uint32_t i = 0; i < n; ++i) tri(c, first + i, first + (i + 1) % n);
        }
        for (std::size_t i = 0; i < outline.size(); ++i) {
            glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            glm::vec3 n(b.y - a.y, a.x - b.x, 0.0f);  // outward for a counter-clockwise outline
            quad(vertex({a, -0.5f}, n), vertex({b, -0.5f}, n), vertex({b, 0.5f}, n), vertex({a, 0.5f}, n));
        }
    }
    // Moves the mesh so its bounding box is centred on the origin.
    void centre() {
        if (m.vertices.empty()) return;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        glm::vec3 mid = (lo + hi) * 0.5f;
        for (auto& v : m.vertices) v.position -= mid;
    }
};

void box(Builder& b) {
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f;
            b.quad(b.vertex(c - u - v, n), b.vertex(c + u - v, n), b.vertex(c + u + v, n), b.vertex(c - u + v, n));
        }
}

// An ellipsoid cap profile: horizontal radius a, vertical radius h, centred at height y0,
// from angle t0 to t1 (0 = top pole, pi = bottom pole).
void capProfile(std::vector<Builder::ProfilePoint>& out, float a, float h, float y0, float t0, float t1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float t = t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({a * std::sin(t), y0 + h * std::cos(t), std::sin(t) / a, std::cos(t) / h});
    }
}

void sphere(Builder& b) {
    std::vector<Builder::ProfilePoint> p;
    capProfile(p, 0.5f, 0.5f, 0.0f, 0.0f, kPi, 16);
    b.lathe(p, 32);
}

void cylinder(Builder& b) {
    b.lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, 32);
    b.disc(0.5f, 0.5f, 1.0f, 32);
    b.disc(0.5f, -0.5f, -1.0f, 32);
}

// Straight part in y [-0.25, 0.25]; the caps are half ellipsoids 0.25 high and 0.5 wide, so
// the capsule reads round when its object is scaled taller than wide (a character body).
void capsule(Builder& b) {
    std::vector<Builder::ProfilePoint> p;
    capProfile(p, 0.5f, 0.25f, 0.25f, 0.0f, kPi * 0.5f, 8);
    capProfile(p, 0.5f, 0.25f, -0.25f, kPi * 0.5f, kPi, 8);
    b.lathe(p, 32);
}

void cone(Builder& b) {
    // Slant normal of a cone with radius 0.5 and height 1: (1, 0.5) normalised.
    b.lathe({{0.5f, -0.5f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.5f}}, 32);
    b.disc(0.5f, -0.5f, -1.0f, 32);
}

// A ring lying in xz: outer radius 0.5, tube radius 0.16.
void torus(Builder& b) {
    const float R = 0.34f, r = 0.16f;
    std::vector<Builder::ProfilePoint> p;
    const int steps = 20;
    for (int i = 0; i <= steps; ++i) {
        float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        p.push_back({R + r * std::cos(t), r * std::sin(t), std::cos(t), std::sin(t)});
    }
    b.lathe(p, 36);
}

void star(Builder& b) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;  // first point straight up
        float rad = (i % 2 == 0) ? 0.5f : 0.21f;
        outline.push_back({rad * std::cos(a), rad * std::sin(a)});
    }
    b.prism(outline);
    b.centre();
}

void triangle(Builder& b) {
    const float h = 0.8660254f;  // equilateral, side 1
    b.prism({{0.0f, h * 2.0f / 3.0f}, {-0.5f, -h / 3.0f}, {0.5f, -h / 3.0f}});
    b.centre();
}

void plane(Builder& b) {
    glm::vec3 n(0, 1, 0);
    b.quad(b.vertex({-0.5f, 0, -0.5f}, n), b.vertex({0.5f, 0, -0.5f}, n), b.vertex({0.5f, 0, 0.5f}, n),
           b.vertex({-0.5f, 0, 0.5f}, n));
}

struct MeshKind {
    const char* name;
    void (*make)(Builder&);
};
// The one list of built-in meshes.
constexpr MeshKind kMeshes[] = {
    {"box", box},         {"sphere", sphere}, {"cylinder", cylinder}, {"capsule", capsule}, {"torus", torus},
    {"star", star},       {"triangle", triangle}, {"plane", plane},   {"cone", cone},
};

}  // namespace

const std::vector<std::string>& builtinMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& k : kMeshes) n.emplace_back(k.name);
        return n;
    }();
    return names;
}

int builtinMeshIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kMeshes); ++i)
        if (name == kMeshes[i].name) return static_cast<int>(i);
    return -1;
}

MeshData makeBuiltinMesh(std::string_view name) {
    int i = builtinMeshIndex(name);
    if (i < 0) return {};
    Builder b;
    kMeshes[i].make(b);
    return std::move(b.m);
}

}  // namespace engine
