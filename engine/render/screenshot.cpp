/*
 * Draws the runtime's current scene into a multisampled offscreen target and hands the pixels back
 * as bytes, or passes them on to be encoded as a PNG. The GL context has to come first, because
 * the renderer and the target both belong to it. The first step that fails ends the run and leaves
 * its reason in error.
 */
#include "engine/render/screenshot.h"

#include "engine/core/runtime.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
constexpr int kSamples = 4;  // pictures are multisampled: smooth edges cost nothing here
}  // namespace

bool renderToPixels(Runtime& rt, int width, int height, std::vector<std::uint8_t>& rgba, std::string& error,
                    RenderStats* stats) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range (1 to " +
                std::to_string(kMaxSide) + ")";
        return false;
    }
    if (!ensureGlContext(error)) return false;
    Renderer* renderer = rendererForCurrentContext(error);
    if (!renderer) return false;
    GLint previous = 0;
    // Remembered because target.bind() replaces the caller's framebuffer; it is bound again once
    // the pixels are read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    OffscreenTarget target;
    if (!target.create(width, height, kSamples, error)) return false;
    target.bind();
    rt.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    renderer->render(rt, {width, height});
    target.read(rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Bytes 3, 7, 11 and so on are alpha; whatever blending left there would make the picture
    // see-through.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (stats) *stats = renderer->lastFrame();
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    // The encoder reads width * height * 4 bytes unchecked, so a 2x2 picture needs exactly 16.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "pixel data does not match the picture size";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool renderScreenshot(Runtime& rt, int width, int height, const std::string& pngPath, std::string& error) {
    std::vector<std::uint8_t> rgba;
    if (!renderToPixels(rt, width, height, rgba, error)) return false;
    return writePng(pngPath, width, height, rgba, error);
}

}  // namespace engine
