// Renderer: draws a scene from its main camera into the current GL framebuffer.
//
// A frame is: shadow map from the key light (kept from frame to frame, see shadow_cache.h),
// opaque meshes (one instanced call per built-in mesh), the sky behind them, transparent
// meshes back to front, laser lines as camera-facing quads in one call, then the interface
// and, while the house advertisement shows, its panel over everything. A scene without a
// main camera draws the sky (with the camera defaults) and the interface only. Below a render
// scale of 1 the 3D part is drawn into a smaller target and stretched to the output before
// the interface, which is always drawn at the output's resolution.
//
// The renderer owns GL objects of the context that was current at init(); call release()
// with that context current before it goes away; otherwise they go with the context.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/render_scale.h"

namespace engine {

class Runtime;
class Scene;

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
};

struct RenderSettings {
    int shadowMapSize = 1024;  ///< texels per side; 0 turns shadows off
    RenderScaleSetting renderScale = defaultRenderScale();  ///< the 3D view's resolution (see render_scale.h)
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the shaders and makes the meshes; an OpenGL ES 3.0 context must be current.
    bool init(std::string& error, const RenderSettings& settings = {});
    bool ready() const;
    /// Folder that PNG sprites are read from (default: $SHAPES_CONTENT_DIR, else "content").
    void setContentDir(const std::string& dir);

    /// Draws the runtime's current scene (or only the sky when there is none) and the house
    /// advertisement if it shows, into the bound framebuffer of `size` pixels.
    void render(Runtime& runtime, glm::ivec2 size);
    /// Draws `scene` (may be null) into the bound framebuffer of `size` pixels.
    void render(Scene* scene, glm::ivec2 size, bool houseAdShowing = false);

    /// Draw calls and triangles of the last frame.
    const RenderStats& lastFrame() const;

    /// Fixed or adaptive render scale (may be called before init()).
    void setRenderScale(const RenderScaleSetting& setting);
    /// The scale the last frame's 3D view was drawn at (1: the output's resolution).
    float lastRenderScale() const;

    /// Deletes the GL objects; the context of init() must be current.
    void release();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// True while the runtime's advertising service shows its house interstitial.
bool houseAdShowing(const Runtime& runtime);

}  // namespace engine
