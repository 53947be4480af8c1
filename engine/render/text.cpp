/*
 * Turns UTF-8 strings into positioned glyph quads backed by a single distance-field atlas. Loading
 * fills the faces and resets the atlas; after that, measuring or laying out text rasterises each
 * code point the first time it is met and caches its metrics and atlas place. Layout wraps the
 * text by measuring candidate lines, then walks the pen along each line with the same advances and
 * kerning. New glyphs reach the GPU only when the texture is asked for, so that call belongs after
 * the layout whose quads it serves.
 */
#include "engine/render/text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/storage.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {
constexpr int kAtlasSize = 1024;
constexpr float kBakeSize = 40.0f;   // glyph height the distance field is made at, pixels
constexpr int kPadding = 5;          // distance-field reach outside the outline, pixels
constexpr float kOnEdge = 128.0f;
// The field falls by 128 / 5 = 25.6 per pixel, so it reaches 0 exactly at the padding's outer
// edge.
constexpr float kDistScale = kOnEdge / static_cast<float>(kPadding);
}  // namespace

struct TextFonts::FaceData {
    // The stb font info points into this buffer, so it must stay alive and unchanged as long as
    // the face is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to bake pixels
    float ascent = 0, descent = 0, lineGap = 0;  // bake pixels
};

std::vector<int> decodeUtf8(std::string_view s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
        // stray continuation byte matches no case and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
        // 0x29 gives U+00E9.
        int cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so the bytes behind it are decoded
        // on their own: E2 41 42 gives U+FFFD, 'A', 'B'.
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

TextFonts::TextFonts() = default;
TextFonts::~TextFonts() = default;

bool TextFonts::load(std::string& error) {
    faces_.clear();
    glyphs_.clear();
    for (const char* path : {kRegularPath, kBoldPath}) {
        auto face = std::make_unique<FaceData>();
        face->bytes = readBinaryFile(path).value_or(Bytes{});
        if (face->bytes.empty() || !stbtt_InitFont(&face->info, face->bytes.data(), stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
            if (faces_.empty()) {
                error = std::string("cannot read the font ") + path;
                return false;
            }
            continue;  // no bold face: bold text uses the regular one
        }
        face->scale = stbtt_ScaleForPixelHeight(&face->info, kBakeSize);
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
        face->ascent = static_cast<float>(a) * face->scale;
        // Descent is normally negative, being below the baseline, which is why layout subtracts it
        // to get the line height.
        face->descent = static_cast<float>(d) * face->scale;
        face->lineGap = static_cast<float>(g) * face->scale;
        faces_.push_back(std::move(face));
    }
    glyphs_.resize(faces_.size());
    // The atlas is cleared together with the glyph maps, because cached glyphs hold coordinates
    // into it.
    atlas_.assign(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0);
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    dirty_ = true;
    return true;
}

// Returns the cached glyph or rasterises it now. The reference survives later insertions, since
// unordered_map does not move its elements; load() ends its life.
const TextFonts::Glyph& TextFonts::glyph(int face, int cp) {
    auto& map = glyphs_[static_cast<std::size_t>(face)];
    if (auto it = map.find(cp); it != map.end()) return it->second;
    FaceData& fd = *faces_[static_cast<std::size_t>(face)];
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&fd.info, cp, &adv, &lsb);
    g.advance = static_cast<float>(adv) * fd.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&fd.info, fd.scale, cp, kPadding, static_cast<unsigned char>(kOnEdge), kDistScale,
                                               &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
        // Glyphs fill rows from left to right with a one-texel gap, which keeps linear filtering
        // from picking up a neighbour. A new row starts below the tallest glyph of the last one.
        if (penX_ + w + 1 > kAtlasSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        // A glyph that no longer fits below is still cached with its advance but without a bitmap,
        // so it takes up space in the line and draws nothing.
        if (penY_ + h + 1 <= kAtlasSize) {
            for (int y = 0; y < h; ++y)
                std::memcpy(&atlas_[static_cast<std::size_t>((penY_ + y) * kAtlasSize + penX_)], sdf + y * w,
                            static_cast<std::size_t>(w));
            g.hasBitmap = true;
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            // The bitmap's top-left is (xoff, yoff) from the pen with y down; flip to y up.
            g.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
            // The atlas stores the top row first, so uvMin, which belongs to the lower-left
            // corner, has the larger v.
            g.uvMin = glm::vec2(penX_, penY_ + h) / static_cast<float>(kAtlasSize);
            g.uvMax = glm::vec2(penX_ + w, penY_) / static_cast<float>(kAtlasSize);
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
            dirty_ = true;
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return map.emplace(cp, g).first->second;
}

float TextFonts::kern(int face, int a, int b) const {
    const FaceData& fd = *faces_[static_cast<std::size_t>(face)];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&fd.info, a, b)) * fd.scale;
}

float TextFonts::lineWidth(std::string_view text, Face face, float size) {
    if (!loaded()) return 0.0f;
    // With only the regular face loaded, Bold is clamped to index 0.
    int f = std::min<int>(face, static_cast<int>(faces_.size()) - 1);
    float k = size / kBakeSize, w = 0.0f;
    auto cps = decodeUtf8(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        w += glyph(f, cps[i]).advance * k;
        if (i + 1 < cps.size()) w += kern(f, cps[i], cps[i + 1]) * k;
    }
    return w;
}

void TextFonts::layout(std::string_view text, Face face, float size, glm::vec2 min, glm::vec2 max, int align,
                       std::vector<GlyphQuad>& out) {
    if (!loaded() || size <= 0.0f) return;
    int f = std::min<int>(face, static_cast<int>(faces_.size()) - 1);
    const FaceData& fd = *faces_[static_cast<std::size_t>(f)];
    float k = size / kBakeSize;
    float boxWidth = max.x - min.x;

    // Break into lines: at '\n', and between words when a line would be wider than the box.
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets a trailing '\n' produce a last empty line: "a\n" gives "a" and "". Empty text
    // gives one blank line.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        std::size_t p = 0;
        while (p <= para.size()) {
            std::size_t sp = para.find(' ', p);
            std::string_view word = para.substr(p, sp == std::string_view::npos ? std::string_view::npos : sp - p);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word is accepted whole on an empty line, so one wider than the box overflows
            // instead of being split. A box of zero or negative width turns wrapping off.
            if (!line.empty() && boxWidth > 0.0f && lineWidth(candidate, face, size) > boxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            if (sp == std::string_view::npos) break;
            p = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    float lineHeight = (fd.ascent - fd.descent + fd.lineGap) * k;
    float blockHeight = lineHeight * static_cast<float>(lines.size()) - fd.lineGap * k;
    float centreY = (min.y + max.y) * 0.5f;
    // The last line's gap is left out so the visible block is what gets centred. With k = 1,
    // ascent 30, descent -10, no gap and centre 100, one line is 40 high and its baseline is 100 +
    // 20 - 30 = 90, covering 80 to 120.
    float baseline = centreY + blockHeight * 0.5f - fd.ascent * k;
    for (const auto& line : lines) {
        float w = lineWidth(line, face, size);
        float x = align == 0 ? min.x : align == 2 ? max.x - w : (min.x + max.x - w) * 0.5f;
        auto cps = decodeUtf8(line);
        for (std::size_t i = 0; i < cps.size(); ++i) {
            const Glyph& g = glyph(f, cps[i]);
            if (g.hasBitmap) {
                glm::vec2 lo = glm::vec2(x, baseline) + g.offset * k;
                out.push_back({lo, lo + g.size * k, g.uvMin, g.uvMax});
            }
            x += g.advance * k;
            if (i + 1 < cps.size()) x += kern(f, cps[i], cps[i + 1]) * k;
        }
        baseline -= lineHeight;
    }
}

GLuint TextFonts::texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirty_ = true;
    }
    // One new glyph is enough to upload the whole atlas again; frames that add none skip the
    // upload.
    if (dirty_ && !atlas_.empty()) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
        dirty_ = false;
    }
    return texture_;
}

// Needs a current GL context. The atlas stays in memory, so the next texture() call uploads it to
// a new texture without rasterising again.
void TextFonts::releaseGl() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    dirty_ = true;
}

}  // namespace engine
