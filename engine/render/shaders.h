// Every shader of the renderer, in GLSL ES 3.00 so the same text runs on WebGL2, and the
// helper that compiles and links them. Attribute locations are fixed here (see kAttr*).
#pragma once

#include <string>

#include "engine/render/gl.h"

namespace engine::shaders {

// Attribute locations shared by the C++ side and the shader text.
enum : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrModel = 2,     // four columns: 2..5 (per instance)
    kAttrColor = 6,     // per instance
    kAttrEmission = 7,  // per instance (w: casts shadows)
    // Interface and line vertices.
    kAttrUiPos = 0,
    kAttrUiUv = 1,
    kAttrUiColor = 2,
    kAttrUiLocal = 3,
    kAttrUiShape = 4,
};

/// The interface has three programs: plain shapes, icons, and textured quads (text, PNGs).
/// Upscale stretches the 3D view drawn at a lower render scale to the output. MeshFlat is
/// the mesh program for meshes of flat faces only (see shaders.cpp).
enum class Program { Mesh, Shadow, Sky, Line, UiShape, UiIcon, UiTexture, Upscale, MeshFlat, Count };

/// Vertex and fragment text of a program.
const char* vertexSource(Program p);
const char* fragmentSource(Program p);

/// Compiles and links; 0 with the compiler's log in `error` on failure.
GLuint build(Program p, std::string& error);

}  // namespace engine::shaders
