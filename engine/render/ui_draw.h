// UiPainter: draws the interface in screen pixels (origin bottom-left) over the 3D frame.
//
// Elements are drawn in hierarchy order (parents before children, earlier siblings first),
// which is also the order in which they cover each other. Built-in sprites are distance
// functions evaluated in the fragment shader, so edges stay smooth at any size; PNG sprites
// from content/ and text are textured quads. Quads go into one vertex stream that is drawn
// in as few calls as possible: a new call starts only where the shader family (plain
// shapes, icons, textured) or the texture changes.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"
#include "engine/render/text.h"

namespace engine {

class Scene;
class Log;
struct ScreenRect;

/// Shape kinds of the interface shader (see shaders.cpp).
enum class UiShape { Rect = 0, Rounded = 1, Circle = 2, Ring = 3, Heart = 4, Lock = 5, Arrow = 6, Star = 7, Text = 10, Texture = 11 };

/// The shape for a built-in sprite name; false when the name is not built in (a PNG path).
bool builtinSprite(const std::string& name, UiShape& out);

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    /// Makes the GL objects (a GL context must be current). False with a reason.
    /// `programs`: the plain-shape, icon and textured interface programs.
    bool init(const std::array<GLuint, 3>& programs, std::string& error);
    /// Deletes the GL objects (the context that made them must be current).
    void releaseGl();
    void setContentDir(std::string dir) { contentDir_ = std::move(dir); }

    /// Starts a frame on a screen of `size` pixels.
    void begin(glm::ivec2 size);
    /// Every active interface element of the scene.
    void drawScene(const Scene& scene, Log* log);
    /// The house advertisement shown over everything.
    void drawHouseAd();
    /// Draws what was queued; returns the number of draw calls made.
    int end();
    long long trianglesLastFrame() const { return triangles_; }

    // --- building blocks ----------------------------------------------------------------
    void shape(const ScreenRect& r, UiShape kind, glm::vec4 color);
    void image(const ScreenRect& r, GLuint texture, glm::vec4 color);
    void text(const std::string& s, TextFonts::Face face, float size, const ScreenRect& r, int align, glm::vec4 color);

private:
    struct Vertex {
        glm::vec2 pos, uv;
        glm::vec4 color;
        glm::vec2 local;
        glm::vec4 shape;
    };
    void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, UiShape kind, GLuint texture);
    void flush();
    GLuint spriteTexture(const std::string& path, Log* log);

    std::array<GLuint, 3> programs_{};
    GLuint vao_ = 0, vbo_ = 0;
    int batchFamily_ = -1;     // shader family of the queued quads
    glm::ivec2 screen_{1, 1};
    std::vector<Vertex> vertices_;
    GLuint batchTexture_ = 0;  // 0: the batch has no texture yet
    int drawCalls_ = 0;
    long long triangles_ = 0;
    TextFonts fonts_;
    bool fontsOk_ = false;
    std::string contentDir_;
    std::unordered_map<std::string, GLuint> sprites_;  // 0: could not be loaded
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
