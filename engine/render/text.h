// Text: DejaVu Sans (regular and bold) as distance-field glyphs, rasterised on first use
// into one atlas texture, so text stays sharp at any size from one bake size.
//
// Layout works in screen pixels with y up; lines break at '\n' and, when a width is given,
// between words. Strings are UTF-8; a code point the font lacks shows the font's own
// missing-glyph shape.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace engine {

/// One glyph quad in screen pixels, with its atlas coordinates.
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

class TextFonts {
public:
    enum Face { Regular = 0, Bold = 1 };
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    TextFonts();
    ~TextFonts();
    /// Reads both faces. False with a reason when the regular face cannot be read; a missing
    /// bold face falls back to the regular one.
    bool load(std::string& error);
    bool loaded() const { return !faces_.empty(); }

    /// Lays out `text` at `size` pixels inside the box [min, max] (y up), aligned 0 left,
    /// 1 centre, 2 right, and vertically centred. Appends the glyph quads.
    void layout(std::string_view text, Face face, float size, glm::vec2 min, glm::vec2 max, int align,
                std::vector<GlyphQuad>& out);
    /// Width in pixels of one line of text.
    float lineWidth(std::string_view text, Face face, float size);

    /// The atlas texture, uploading newly rasterised glyphs (needs a current GL context).
    GLuint texture();
    void releaseGl();

private:
    struct FaceData;
    struct Glyph {
        glm::vec2 offset{0.0f};  // from the pen position to the bitmap's lower-left, bake pixels
        glm::vec2 size{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        bool hasBitmap = false;
    };
    const Glyph& glyph(int face, int codepoint);
    float kern(int face, int a, int b) const;

    std::vector<std::unique_ptr<FaceData>> faces_;
    std::vector<std::unordered_map<int, Glyph>> glyphs_;
    std::vector<std::uint8_t> atlas_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = true;
    GLuint texture_ = 0;
};

/// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<int> decodeUtf8(std::string_view s);

}  // namespace engine
