// The one include for OpenGL ES 3.0 (desktop through Mesa, later WebGL2 in browsers).
// Only ES 3.0 entry points are used anywhere in the renderer.
#pragma once

#include <GLES3/gl3.h>
