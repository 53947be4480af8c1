/*
 * Builds the engine's built-in meshes by name and measures their geometry against a table of known
 * shapes. Each table row gives the size of the bounding box and the enclosed volume. One loop
 * checks size, centring, unit normals and index range, then compares the volume summed from the
 * triangles, which also proves the winding. The open plane encloses nothing, so its winding has a
 * test of its own. Lookup by name is checked last, for known names and for an unknown one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_data.h"

namespace {
using engine::MeshData;

// Signed volume by the divergence theorem: positive only when every face winds outward.
double signedVolume(const MeshData& m) {
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::dvec3 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
            c(m.vertices[m.indices[i + 2]].position);
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) /
        // 6. On a closed surface the parts outside the shape cancel, so the origin need not lie
        // inside it.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

struct MeshCase {
    const char* name;
    glm::vec3 extent;  // bounding box size
    double volume;     // enclosed volume (0: open surface)
};

const double kPi = 3.14159265358979;
// The volumes are closed forms for these extents. The sphere has radius 0.5, giving 4/3 · pi ·
// 0.125 = pi / 6. The capsule is a cylinder of radius 0.5 and height 0.5 plus two flattened caps
// 0.25 high. The torus radii 0.34 and 0.16 give the width 2 · (0.34 + 0.16) = 1 and the thickness
// 0.32.
const MeshCase kCases[] = {
    {"box", {1, 1, 1}, 1.0},
    {"sphere", {1, 1, 1}, kPi / 6.0},
    {"cylinder", {1, 1, 1}, kPi / 4.0},
    {"capsule", {1, 1, 1}, kPi * 0.25 * 0.5 + 4.0 / 3.0 * kPi * 0.25 * 0.25},
    {"cone", {1, 1, 1}, kPi / 12.0},
    {"torus", {1, 0.32f, 1}, 2.0 * kPi * kPi * 0.34 * 0.16 * 0.16},
    {"triangle", {1, 0.8660254f, 1}, 0.4330127},
    {"star", {0.951f, 0.905f, 1}, 5.0 * 0.5 * 0.21 * 0.5877853},  // five kites of the two radii
    {"plane", {1, 0, 1}, 0.0},
};

TEST(MeshData, EveryBuiltInMeshFitsTheUnitBoxCentredAndFacesOutward) {
    // The counts must match, so a mesh added to the engine without a row in the table fails here.
    ASSERT_EQ(engine::builtinMeshNames().size(), std::size(kCases));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MeshData m = engine::makeBuiltinMesh(c.name);
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        // Stops at the first bad index, because signedVolume() below uses the indices to read
        // vertices without a check.
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
        glm::vec3 size = hi - lo, mid = (hi + lo) * 0.5f;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(size[a], c.extent[a], 0.01f) << "axis " << a;
            EXPECT_NEAR(mid[a], 0.0f, 1e-4f) << "axis " << a;
        }
        if (c.volume > 0.0) {
            // The 3 percent leaves room for round shapes built from flat faces, which enclose a
            // little less than the ideal body. Inward winding would give a negative sum and fail
            // by far.
            EXPECT_NEAR(signedVolume(m), c.volume, c.volume * 0.03);
        }
    }
}

TEST(MeshData, PlaneFacesUp) {
    MeshData m = engine::makeBuiltinMesh("plane");
    ASSERT_EQ(m.triangleCount(), 2u);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
        // Takes the direction from the winding of the corners and not from the stored normals, so
        // a flipped triangle fails even when its normals point up.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

TEST(MeshData, UnknownNameGivesNothing) {
    EXPECT_EQ(engine::builtinMeshIndex("teapot"), -1);
    EXPECT_TRUE(engine::makeBuiltinMesh("teapot").vertices.empty());
    const auto& names = engine::builtinMeshNames();
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(engine::builtinMeshIndex(names[i]), static_cast<int>(i));
}

}  // namespace
