// Built-in meshes, generated in code. Every mesh fits the box [-0.5, 0.5]^3 and is centred
// on the origin, so a MeshRenderer's object scale (and meshScale) is the shape's size in
// world units. Flat shapes (the star and triangle prisms) face +z and are extruded along z;
// round shapes (cylinder, capsule, cone, torus) stand on the y axis; the plane lies in xz
// facing +y. Triangles wind counter-clockwise seen from outside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::size_t triangleCount() const { return indices.size() / 3; }
};

/// The names of the built-in meshes, in a fixed order (a mesh's index in the renderer).
const std::vector<std::string>& builtinMeshNames();
/// Index of a built-in mesh by name, or -1.
int builtinMeshIndex(std::string_view name);
/// Generates the named built-in mesh; empty for an unknown name.
MeshData makeBuiltinMesh(std::string_view name);

}  // namespace engine
