/*
 * Draws the 2D interface by collecting quads into a vertex list and sending them to GL in batches.
 * A frame runs from begin() through the drawing calls to end(), and init() must have created the
 * buffers first. Shapes, images and text all go through quad(), which flushes the pending batch
 * when the program family or the texture changes, so quads keep their submission order and later
 * ones land on top. Scene drawing walks the object tree and turns each element's components into
 * such quads. Blending and depth state are not set here, so whatever the caller has set applies.
 */
#include "engine/render/ui_draw.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/storage.h"
#include "engine/render/shaders.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {

namespace {
struct SpriteName {
    const char* name;
    UiShape shape;
};
constexpr SpriteName kSprites[] = {
    {"rect", UiShape::Rect},   {"rounded", UiShape::Rounded}, {"circle", UiShape::Circle}, {"ring", UiShape::Ring},
    {"heart", UiShape::Heart}, {"lock", UiShape::Lock},       {"arrow", UiShape::Arrow},   {"star", UiShape::Star},
};

// Pixels per unit of an element's sizes: its own scale, or the screen's shorter side / 720.
float elementScale(const UiRect& r, glm::vec2 screen) {
    // A 1920 by 1080 screen gives 1080 / 720 = 1.5 pixels per unit.
    return r.scale > 0.0f ? r.scale : std::min(screen.x, screen.y) / 720.0f;
}
}  // namespace

// An empty name means a plain rectangle. On false, out is left untouched and the caller treats the
// name as an image path.
bool builtinSprite(const std::string& name, UiShape& out) {
    if (name.empty()) {
        out = UiShape::Rect;
        return true;
    }
    for (auto& s : kSprites)
        if (name == s.name) {
            out = s.shape;
            return true;
        }
    return false;
}

UiPainter::UiPainter() = default;

UiPainter::~UiPainter() = default;

// Needs a current GL context. The programs are not deleted here, and init() must run again before
// the next drawing because the vertex array is gone.
void UiPainter::releaseGl() {
    for (auto& [path, tex] : sprites_)
        if (tex) glDeleteTextures(1, &tex);
    sprites_.clear();
    fonts_.releaseGl();
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vbo_ = vao_ = 0;
}

// The programs are indexed by the family quad() picks, so they must come in the order shapes,
// icons, textured. A true result can still come with error filled in, when the fonts failed to
// load.
bool UiPainter::init(const std::array<GLuint, 3>& programs, std::string& error) {
    programs_ = programs;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attr = [&](GLuint loc, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        // This records the currently bound vertex buffer in the vertex array, so vbo_ has to be
        // bound before the attributes are set up.
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attr(shaders::kAttrUiPos, 2, offsetof(Vertex, pos));
    attr(shaders::kAttrUiUv, 2, offsetof(Vertex, uv));
    attr(shaders::kAttrUiColor, 4, offsetof(Vertex, color));
    attr(shaders::kAttrUiLocal, 2, offsetof(Vertex, local));
    attr(shaders::kAttrUiShape, 4, offsetof(Vertex, shape));
    glBindVertexArray(0);
    std::string fontError;
    fontsOk_ = fonts_.load(fontError);
    if (!fontsOk_) error = fontError;  // not fatal: the interface draws without text
    return true;
}

void UiPainter::begin(glm::ivec2 size) {
    // At least one pixel each way, so scales derived from the screen's size never become zero.
    screen_ = glm::max(size, glm::ivec2(1));
    vertices_.clear();
    batchTexture_ = 0;
    batchFamily_ = -1;
    drawCalls_ = 0;
    triangles_ = 0;
}

void UiPainter::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, UiShape kind,
                     GLuint texture) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    // The family follows from the order of the UiShape values: below Heart is 0, from Heart up to
    // Text is 1, and Text onwards is 2. Reordering the enum would send shapes to the wrong
    // program.
    int family = kind >= UiShape::Text ? 2 : kind >= UiShape::Heart ? 1 : 0;
    // The flush must come before the batch fields are overwritten, because it draws the older
    // quads with their own family and texture.
    if ((batchFamily_ >= 0 && family != batchFamily_) || (texture && batchTexture_ && texture != batchTexture_)) flush();
    batchFamily_ = family;
    if (texture) batchTexture_ = texture;
    glm::vec2 half = (max - min) * 0.5f;
    // Each corner carries its offset from the centre and the quad's half size, both in pixels. A
    // 100 by 40 quad has half (50, 20) and local coordinates from -50 to 50 and -20 to 20.
    glm::vec4 shape(half, static_cast<float>(kind), 0.0f);
    Vertex v[4] = {
        {{min.x, min.y}, {uvMin.x, uvMin.y}, color, {-half.x, -half.y}, shape},
        {{max.x, min.y}, {uvMax.x, uvMin.y}, color, {half.x, -half.y}, shape},
        {{max.x, max.y}, {uvMax.x, uvMax.y}, color, {half.x, half.y}, shape},
        {{min.x, max.y}, {uvMin.x, uvMax.y}, color, {-half.x, half.y}, shape},
    };
    // Two triangles share the diagonal from corner 0 to corner 2; there is no index buffer, so
    // those corners are repeated.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
}

void UiPainter::shape(const ScreenRect& r, UiShape kind, glm::vec4 color) { quad(r.min, r.max, {0, 0}, {1, 1}, color, kind, 0); }

void UiPainter::image(const ScreenRect& r, GLuint texture, glm::vec4 color) {
    // Image rows run top to bottom; the rectangle's bottom edge gets the last row.
    quad(r.min, r.max, {0, 1}, {1, 0}, color, UiShape::Texture, texture);
}

void UiPainter::text(const std::string& s, TextFonts::Face face, float size, const ScreenRect& r, int align, glm::vec4 color) {
    if (!fontsOk_ || s.empty()) return;
    glyphs_.clear();
    fonts_.layout(s, face, size, r.min, r.max, align, glyphs_);
    // Asked for after layout, which may have rasterised new glyphs. Text quads already waiting in
    // the batch stay valid, since glyphs keep their atlas places and the texture name does not
    // change.
    GLuint tex = fonts_.texture();
    for (auto& g : glyphs_) quad(g.min, g.max, g.uvMin, g.uvMax, color, UiShape::Text, tex);
}

GLuint UiPainter::spriteTexture(const std::string& path, Log* log) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::string full = contentDir_.empty() ? path : contentDir_ + "/" + path;
    std::vector<unsigned char> bytes = readBinaryFile(full).value_or(Bytes{});
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = bytes.empty() ? nullptr
                                          : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    GLuint tex = 0;
    if (pixels) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        stbi_image_free(pixels);
    } else if (log) {
        log->warning("interface sprite '" + path + "' cannot be read from " + full + "; drawn as a rectangle");
    }
    // Failures are stored as 0 too, so an unreadable file is neither read nor logged again each
    // frame. releaseGl() clears the entries and so allows another try.
    sprites_[path] = tex;
    return tex;
}

void UiPainter::drawScene(const Scene& scene, Log* log) {
    glm::vec2 screen(screen_);
    // Depth-first over the hierarchy: parents first, then children in order.
    std::vector<const Object*> stack;
    auto roots = scene.roots();
    // Pushed in reverse so that the first root is popped, and drawn, first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        // Leaving before the children are pushed drops the whole subtree. An object that merely
        // lacks an enabled UiRect is skipped further down, after its children are already on the
        // stack.
        if (!o->activeInHierarchy()) continue;
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);

        const UiRect* rect = o->find<UiRect>();
        if (!rect || !rect->enabled()) continue;
        ScreenRect r = rect->screenRect(screen);
        float scale = elementScale(*rect, screen);

        const Joystick* stick = o->find<Joystick>();
        const Image* img = o->find<Image>();
        if (img && img->enabled()) {
            UiShape kind = UiShape::Rect;
            glm::vec4 tint = img->color.toFloat();
            // A built-in name wins over a file of the same name. A texture of 0 means the load
            // failed and falls through to the rectangle.
            if (builtinSprite(img->sprite, kind)) {
                shape(r, kind, tint);
            } else if (GLuint tex = spriteTexture(img->sprite, log)) {
                image(r, tex, tint);
            } else {
                shape(r, UiShape::Rect, tint);
            }
        } else if (stick && stick->enabled()) {
            // A joystick without its own image still shows where the thumb goes.
            shape(r, UiShape::Circle, {1, 1, 1, 0.18f});
            shape(r, UiShape::Ring, {1, 1, 1, 0.45f});
        }
        if (const Slider* s = o->find<Slider>(); s && s->enabled()) {
            float h = r.size().y;
            ScreenRect back = r;
            // The bar takes the middle 44% of the height: a slider 50 pixels high gets a bar 22
            // high.
            back.min.y = r.center().y - h * 0.22f;
            back.max.y = r.center().y + h * 0.22f;
            shape(back, UiShape::Rounded, s->backColor.toFloat());
            float t = glm::clamp(s->normalized(), 0.0f, 1.0f);
            ScreenRect fill = back;
            fill.max.x = back.min.x + (back.max.x - back.min.x) * t;
            // A fill narrower than one pixel is left out; the knob is still placed at its end.
            if (fill.max.x - fill.min.x >= 1.0f) shape(fill, UiShape::Rounded, s->fillColor.toFloat());
            ScreenRect knob;
            // The knob is a circle as wide as the slider is high, centred on the fill's end. For a
            // bar from x = 100 to 300, height 40 and a value of 0.25, the fill ends at 150 and the
            // knob spans 130 to 170. At either extreme half of it sticks out past the bar.
            knob.min = glm::vec2(fill.max.x - h * 0.5f, r.center().y - h * 0.5f);
            knob.max = knob.min + glm::vec2(h);
            shape(knob, UiShape::Circle, {0.96f, 0.96f, 0.96f, 1.0f});
        }
        if (const Text* t = o->find<Text>(); t && t->enabled())
            text(t->text, TextFonts::Regular, t->fontSize * scale, r, t->align, t->color.toFloat());
    }
}

void UiPainter::drawHouseAd() {
    glm::vec2 s(screen_);
    float k = std::min(s.x, s.y) / 720.0f;
    ScreenRect all{{0, 0}, s};
    shape(all, UiShape::Rect, {0.04f, 0.05f, 0.09f, 0.94f});
    ScreenRect panel;
    // The panel is capped at 90% of the screen each way. At 1280 by 720 the half size is min(560,
    // 576) by min(360, 324), so the panel is 1120 by 648.
    glm::vec2 half = glm::min(glm::vec2(560, 360) * k, s * 0.45f);
    panel.min = s * 0.5f - half;
    panel.max = s * 0.5f + half;
    shape(panel, UiShape::Rounded, {0.16f, 0.2f, 0.32f, 1.0f});
    // Cuts a full-width strip from the panel, with fractions counted from the bottom because y
    // points up. In a panel 648 high, 0.6 to 0.9 covers 388.8 to 583.2 above its lower edge.
    auto band = [&](float from, float to) {
        ScreenRect b;
        b.min = {panel.min.x, panel.min.y + (panel.max.y - panel.min.y) * from};
        b.max = {panel.max.x, panel.min.y + (panel.max.y - panel.min.y) * to};
        return b;
    };
    text("Shape Carrier", TextFonts::Bold, 78.0f * k, band(0.6f, 0.9f), 1, {1.0f, 0.83f, 0.3f, 1.0f});
    text("Thanks for playing!", TextFonts::Regular, 44.0f * k, band(0.35f, 0.58f), 1, {1, 1, 1, 1});
    text("Tap to close", TextFonts::Regular, 30.0f * k, band(0.08f, 0.25f), 1, {0.75f, 0.8f, 0.9f, 1.0f});
}

void UiPainter::flush() {
    if (vertices_.empty()) return;
    GLuint program = programs_[static_cast<std::size_t>(std::max(batchFamily_, 0))];
    // Uniforms go to the program in use, so it is selected before they are set.
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uScreen"), static_cast<float>(screen_.x), static_cast<float>(screen_.y));
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    triangles_ += static_cast<long long>(vertices_.size() / 3);
    vertices_.clear();
    // With no family or texture recorded, the next quad starts a batch without causing a flush.
    batchTexture_ = 0;
    batchFamily_ = -1;
}

// Sends the last batch, which nothing else would flush, and returns the number of draw calls since
// begin().
int UiPainter::end() {
    flush();
    glBindVertexArray(0);
    return drawCalls_;
}

}  // namespace engine
