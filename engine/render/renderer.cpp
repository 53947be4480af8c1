/*
 * Draws a frame with OpenGL ES: a shadow map, opaque meshes, sky, transparent meshes, lines and
 * then the interface, in that order. Renderer is a thin shell over Impl, which holds the GL
 * objects, the frame's lists and the render-scale controller. init() has to succeed before
 * render() draws anything, and render() draws into whatever framebuffer is bound when it is
 * called. The 3D view may go through a smaller target that is stretched to the output before the
 * interface is drawn over it. GL objects are given back by release(), which needs the same context
 * current.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <unordered_set>

#include "engine/ads/ads.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/glow_lights.h"
#include "engine/render/light.h"
#include "engine/render/mesh_data.h"
#include "engine/render/shaders.h"
#include "engine/render/shadow_cache.h"
#include "engine/render/ui_draw.h"

namespace engine {

// pointInstances() writes these offsets as plain numbers: four matrix columns at 0, 16, 32 and 48,
// then colour at 64 and emission at 80. The emission attribute reads four floats, so shadowCaster
// at byte 92 travels along as its fourth component. Moving a member means changing both places.
static_assert(offsetof(MeshInstance, color) == 64 && offsetof(MeshInstance, emission) == 80 &&
                  offsetof(MeshInstance, shadowCaster) == 92 && sizeof(MeshInstance) == 96,
              "the mesh shader reads instances with this layout");

namespace {

using shaders::Program;

// One built-in mesh on the GPU. Its own vao reads `instances`, the opaque pass's stream; the
// transparent and shadow passes reuse vbo and ibo through VAOs kept in Impl.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indexCount = 0;
    bool flatFaces = false;  // every triangle's vertices share one normal: drawn with MeshFlat
};

// A corner of a line's ribbon. uv.x runs from 0 to 1 along the segment and uv.y from -1 to 1
// across it; the fourth component of color holds emission, not opacity.
struct LineVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// What the frame needs from the light, with the default when the scene has no Light.
struct LightSetup {
    // The direction in which the light travels, not the direction towards it: shadowMatrix() looks
    // along it.
    glm::vec3 direction = safeNormalize(glm::vec3(-0.35f, -0.85f, 0.4f));
    glm::vec3 color = glm::vec3(1.0f, 0.95f, 0.87f) * 0.9f;
    glm::vec3 ambientSky = glm::vec3(0.73f, 0.8f, 0.9f) * 0.45f;
    bool shadows = true;
    float shadowDistance = 40.0f;
};

// Turns the scene's light into plain numbers with intensity already multiplied in. A null light
// gives the defaults, and a forward vector too short to normalize keeps the default direction. The
// shadow distance is held to at least 1 so the shadowed part of the view has some depth.
LightSetup lightSetup(const Light* l) {
    LightSetup s;
    if (!l) return s;
    glm::vec3 f = l->object().forward();
    if (glm::dot(f, f) > 1e-8f) s.direction = safeNormalize(f);
    s.color = glm::vec3(l->color.toFloat()) * l->intensity;
    s.ambientSky = glm::vec3(l->ambientColor.toFloat()) * l->ambientIntensity;
    s.shadows = l->shadows;
    s.shadowDistance = std::max(l->shadowDistance, 1.0f);
    return s;
}

// The scene's camera settings, or the defaults of a fresh camera at the origin.
struct SkySetup {
    glm::vec3 top, horizon;
    float fog;
};

// A name the program doesn't have, or that its linker dropped, gives -1, and GL ignores uniform
// calls on -1. A misspelt name therefore shows up as a wrong picture, not as an error.
GLint uniform(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

}  // namespace

struct Renderer::Impl {
    RenderSettings settings;
    std::array<GLuint, static_cast<int>(Program::Count)> programs{};
    // The index into this vector is the mesh number used throughout: transparentVaos, shadowVaos
    // and list.opaque are indexed the same way, in the order of builtinMeshNames(). Adding to one
    // without the others breaks the pairing.
    std::vector<GpuMesh> meshes;
    // The cached map of the still casters, and the frame's map: a copy of it with the moving
    // casters drawn over (used only on frames where something casting moves).
    GLuint shadowTex = 0, shadowFbo = 0, frameShadowTex = 0, frameShadowFbo = 0;
    // The still and moving casters have separate streams, but share shadowVaos; drawCasters()
    // points the VAO at the right one before drawing.
    GLuint stillVbo = 0, movingVbo = 0;
    GLuint emptyVao = 0, lineVao = 0, lineVbo = 0, transparentVbo = 0;
    std::vector<GLuint> transparentVaos;  // per mesh, reading transparentVbo
    std::vector<GLuint> shadowVaos;       // per mesh, reading stillVbo or movingVbo
    ShadowCasterTracker casterTracker;
    // Below a render scale of 1 the 3D view is drawn here, then stretched to the output.
    RenderScaleController scaler;
    // Empty until the first frame, so that frame reports no duration to the scaler.
    std::optional<std::chrono::steady_clock::time_point> lastShown;
    float lastScale = 1.0f;
    bool scaleChosen = false;  // setRenderScale() was called: init() keeps that setting
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // Zero means there is no usable target. Requested sizes are at least 1 by 1, so zero can't
    // match one by chance.
    glm::ivec2 sceneSize{0, 0};
    std::vector<ShadowCaster> casters;
    std::vector<MeshInstance> casterInstances;
    UiPainter ui;
    DrawList list;
    RenderStats stats;
    std::vector<LineVertex> lineVertices;
    std::vector<MeshInstance> transparentInstances;
    std::vector<PointLightItem> pointLights;  // glow lights of this frame (glow_lights.h)
    std::unordered_set<std::string> warned;  // unknown mesh names already reported
    std::string fontError;                   // reported once, on the first frame with a log
    bool ready = false;

    GLuint prog(Program p) const { return programs[static_cast<std::size_t>(p)]; }

    // Needs the VAO and the instance buffer bound already, since both are recorded in the VAO. A
    // matrix attribute takes four consecutive locations, one for each column, and a divisor of 1
    // makes the values advance per instance instead of per vertex.
    static void instanceAttributes() {
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(shaders::kAttrModel + i);
            glVertexAttribDivisor(shaders::kAttrModel + i, 1);
        }
        glEnableVertexAttribArray(shaders::kAttrColor);
        glVertexAttribDivisor(shaders::kAttrColor, 1);
        glEnableVertexAttribArray(shaders::kAttrEmission);
        glVertexAttribDivisor(shaders::kAttrEmission, 1);
        pointInstances(0);
    }

    // Points the bound VAO's instance attributes at the bound array buffer from instance `first` on.
    static void pointInstances(std::size_t first) {
        // OpenGL ES 3.0 has no draw call with a first instance, so a run in the middle of a stream
        // is reached by moving the attribute pointers. For first = 3 the base is 3 × 96 = 288
        // bytes, and the colour is read from 288 + 64 = 352.
        auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
        std::size_t base = first * sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(shaders::kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + c * 16));
        glVertexAttribPointer(shaders::kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 64));
        glVertexAttribPointer(shaders::kAttrEmission, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 80));
    }

    // Works on the bound VAO, which also remembers the index buffer. It leaves m.vbo as the bound
    // array buffer, so callers must bind their instance buffer afterwards, before
    // instanceAttributes(); otherwise instances would be read from the vertices.
    void meshVertexAttributes(const GpuMesh& m) {
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(shaders::kAttrPosition);
        glVertexAttribPointer(shaders::kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(shaders::kAttrNormal);
        glVertexAttribPointer(shaders::kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    }

    // Builds the programs, the meshes with their three VAOs, the line stream and the shadow
    // targets. A program that doesn't build stops it with false; missing shadow targets or
    // interface fonts don't. `ready` is set last, so render() draws nothing after a failed init.
    bool init(std::string& error) {
        for (int i = 0; i < static_cast<int>(Program::Count); ++i) {
            programs[static_cast<std::size_t>(i)] = shaders::build(static_cast<Program>(i), error);
            if (!programs[static_cast<std::size_t>(i)]) return false;
        }
        // These shared streams must exist before the mesh loop, because the VAOs made there record
        // the buffer names.
        glGenBuffers(1, &transparentVbo);
        glGenBuffers(1, &stillVbo);
        glGenBuffers(1, &movingVbo);
        for (const auto& name : builtinMeshNames()) {
            MeshData data = makeBuiltinMesh(name);
            GpuMesh m;
            m.indexCount = static_cast<GLsizei>(data.indices.size());
            // Assumes flat until a triangle disproves it. The normals are compared exactly, so
            // even a tiny difference between two corners sends the mesh to the Mesh program
            // instead of MeshFlat.
            m.flatFaces = true;
            for (std::size_t t = 0; t + 2 < data.indices.size() && m.flatFaces; t += 3) {
                const glm::vec3& n = data.vertices[data.indices[t]].normal;
                m.flatFaces = data.vertices[data.indices[t + 1]].normal == n && data.vertices[data.indices[t + 2]].normal == n;
            }
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glGenBuffers(1, &m.instances);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            meshVertexAttributes(m);
            glBindBuffer(GL_ARRAY_BUFFER, m.instances);
            instanceAttributes();
            // The same mesh reading the shared transparent instance stream.
            GLuint tvao = 0;
            glGenVertexArrays(1, &tvao);
            glBindVertexArray(tvao);
            meshVertexAttributes(m);
            glBindBuffer(GL_ARRAY_BUFFER, transparentVbo);
            instanceAttributes();
            transparentVaos.push_back(tvao);
            // And reading the shadow casters' streams.
            GLuint svao = 0;
            glGenVertexArrays(1, &svao);
            glBindVertexArray(svao);
            meshVertexAttributes(m);
            glBindBuffer(GL_ARRAY_BUFFER, stillVbo);
            instanceAttributes();
            shadowVaos.push_back(svao);
            meshes.push_back(m);
        }
        // With no VAO bound, later index-buffer bindings can't change the last mesh's VAO.
        glBindVertexArray(0);

        // The sky and the stretch take no vertex attributes, yet still draw with a VAO bound; this
        // one has nothing enabled.
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &lineVao);
        glGenBuffers(1, &lineVbo);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        auto stride = static_cast<GLsizei>(sizeof(LineVertex));
        // Locations 0, 1 and 2 have to agree with the inputs of the Line program, as they are
        // plain numbers here and not shaders constants.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(LineVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(LineVertex, color)));
        glBindVertexArray(0);

        if (settings.shadowMapSize > 0) {
            // Without a usable depth target the frame is drawn without shadows; without a
            // second one every caster is drawn every frame.
            if (makeShadowTarget(shadowTex, shadowFbo)) makeShadowTarget(frameShadowTex, frameShadowFbo);
            // A new map holds nothing yet, so whatever the tracker remembers from an earlier one
            // no longer applies.
            casterTracker.invalidate();
        }
        // A font problem is only stored. init() still succeeds, and render() logs the text once a
        // scene gives it a log.
        ui.init({prog(Program::UiShape), prog(Program::UiIcon), prog(Program::UiTexture)}, fontError);
        ready = true;
        return true;
    }

    // Makes a square depth texture with a framebuffer around it. On failure both names are deleted
    // and set to 0, which is how the rest of the code recognises that this target is missing. It
    // leaves framebuffer 0 bound.
    bool makeShadowTarget(GLuint& tex, GLuint& fbo) const {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings.shadowMapSize, settings.shadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // In comparison mode a lookup returns how far the test "reference <= stored depth" passes,
        // not the depth itself. ES 3.0 also needs this mode for linear filtering of a depth
        // texture, so removing it would make the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        // There is no colour attachment, so drawing and reading of colour are both switched off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &tex);
            fbo = tex = 0;
        }
        return ok;
    }

    // Draws `set` (runs of one mesh share a call) from `vbo` into the bound depth target.
    void drawCasters(const std::vector<ShadowCaster>& set, GLuint vbo) {
        // The caller has bound the framebuffer and the Shadow program. Only neighbours with the
        // same mesh share a call: meshes 0, 0, 2 give one call with two instances and one with a
        // single instance, read from byte 2 × 96 = 192.
        if (set.empty()) return;
        casterInstances.clear();
        for (const auto& c : set) {
            // The depth pass needs just the placement; the other members keep their defaults so
            // that the stream has the common 96-byte layout.
            MeshInstance m;
            m.model = c.model;
            casterInstances.push_back(m);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(casterInstances.size() * sizeof(MeshInstance)), casterInstances.data(),
                     GL_STREAM_DRAW);
        std::size_t i = 0;
        while (i < set.size()) {
            std::size_t j = i;
            while (j < set.size() && set[j].mesh == set[i].mesh) ++j;
            GLuint vao = shadowVaos[static_cast<std::size_t>(set[i].mesh)];
            glBindVertexArray(vao);
            // The VAO may still point at the other caster stream or at another run from its last
            // use, so the pointers are set again for this run.
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            pointInstances(i);
            drawMesh(vao, set[i].mesh, static_cast<GLsizei>(j - i));
            i = j;
        }
    }

    // Brings the shadow map up to date and returns the texture to sample: the cached map of
    // the still casters when nothing casting moves, else the frame's copy with the moving
    // ones over it.
    GLuint updateShadowMap(const glm::mat4& lightMatrix) {
        // opaqueSources runs parallel to opaque, so [i][j] names the object behind the same
        // instance. The caster flag is a float because it sits in the GPU's instance data, hence
        // the test against 0.5.
        casters.clear();
        for (std::size_t i = 0; i < list.opaque.size(); ++i)
            for (std::size_t j = 0; j < list.opaque[i].size(); ++j)
                if (list.opaque[i][j].shadowCaster > 0.5f)
                    casters.push_back({list.opaqueSources[i][j], static_cast<int>(i), list.opaque[i][j].model});
        // Without a second target the moving casters are drawn onto the cached map itself and
        // would leave their old shadows in it, so the cache is discarded before each update.
        if (!frameShadowFbo) casterTracker.invalidate();
        // update() sorts the casters into still and moving, so it has to run before either list is
        // read.
        bool redraw = casterTracker.update(casters, lightMatrix);
        const auto& moving = casterTracker.moving();
        // This early return leaves framebuffer and viewport alone, while the path below changes
        // both. render() sets them after this call in either case.
        if (!redraw && moving.empty()) return shadowTex;

        glViewport(0, 0, settings.shadowMapSize, settings.shadowMapSize);
        // Only the faces turned to the light: half the fill of drawing both sides, and a
        // plane facing up still casts.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Pushes the stored depths a little away from the light, more on steep slopes. Without it,
        // surfaces would shadow themselves in stripes through rounding and the map's limited
        // resolution.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        GLuint p = prog(Program::Shadow);
        glUseProgram(p);
        glUniformMatrix4fv(uniform(p, "uLightMatrix"), 1, GL_FALSE, &lightMatrix[0][0]);
        if (redraw) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawCasters(casterTracker.still(), stillVbo);
        }
        GLuint sampled = shadowTex;
        if (!moving.empty()) {
            if (frameShadowFbo) {
                // Copies the still casters' depth, so the moving ones are tested against it and
                // the cached map stays unmarked. GL requires nearest filtering for a depth blit
                // and equal depth formats on both sides, which makeShadowTarget() gives.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameShadowFbo);
                int n = settings.shadowMapSize;
                glBlitFramebuffer(0, 0, n, n, 0, 0, n, n, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                glBindFramebuffer(GL_FRAMEBUFFER, frameShadowFbo);
                sampled = frameShadowTex;
            }
            drawCasters(moving, movingVbo);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        return sampled;
    }

    // The smaller target of the 3D view, (re)made for `inner` pixels. False when the driver
    // refuses it: the frame is then drawn at full resolution.
    bool sceneTarget(glm::ivec2 inner) {
        // An unchanged size costs nothing. Otherwise the GL names are kept and their storage is
        // redefined, so a change of scale makes no new objects after the first time.
        if (sceneFbo && sceneSize == inner) return true;
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inner.x, inner.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, inner.x, inner.y);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // After a refusal the size stays zero, so the next scaled frame tries again instead of
        // taking the target for usable.
        sceneSize = ok ? inner : glm::ivec2(0);
        return ok;
    }

    void releaseSceneTarget() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneSize = {0, 0};
    }

    // Frees the GL objects, with their context current. GL ignores the name 0 in the buffer,
    // array, framebuffer and texture deletions, so shadow targets that were not made need no test.
    // Names are zeroed and vectors emptied, so init() can build everything afresh.
    void release() {
        releaseSceneTarget();
        ui.releaseGl();
        for (auto& m : meshes) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            glDeleteBuffers(1, &m.instances);
            glDeleteVertexArrays(1, &m.vao);
        }
        meshes.clear();
        for (GLuint v : transparentVaos) glDeleteVertexArrays(1, &v);
        transparentVaos.clear();
        for (GLuint v : shadowVaos) glDeleteVertexArrays(1, &v);
        shadowVaos.clear();
        GLuint buffers[] = {lineVbo, transparentVbo, stillVbo, movingVbo};
        glDeleteBuffers(4, buffers);
        GLuint arrays[] = {emptyVao, lineVao};
        glDeleteVertexArrays(2, arrays);
        GLuint fbos[] = {shadowFbo, frameShadowFbo};
        glDeleteFramebuffers(2, fbos);
        GLuint textures[] = {shadowTex, frameShadowTex};
        glDeleteTextures(2, textures);
        for (GLuint& p : programs)
            if (p) glDeleteProgram(p), p = 0;
        lineVbo = transparentVbo = stillVbo = movingVbo = emptyVao = lineVao = 0;
        shadowFbo = shadowTex = frameShadowFbo = frameShadowTex = 0;
        ready = false;
    }

    // The VAO's instance pointers must already be at the run to draw. The statistics count
    // instances: 36 indices drawn 10 times add 12 × 10 = 120 triangles and one draw call.
    void drawMesh(GLuint vao, int mesh, GLsizei count) {
        glBindVertexArray(vao);
        glDrawElementsInstanced(GL_TRIANGLES, meshes[static_cast<std::size_t>(mesh)].indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(meshes[static_cast<std::size_t>(mesh)].indexCount / 3) * count;
    }

    // The light's box: the part of the view that gets shadows, cut down to where the scene's
    // opaque meshes are (a small menu scene gets fine texels), its depth spanning every
    // mesh so casters outside the view still shadow into it. The box's size moves in
    // steps of about 19% and its centre in whole texels, so shadow edges stay put while
    // the camera moves.
    glm::mat4 shadowMatrix(const View& v, const LightSetup& light) const {
        // A light pointing almost straight up or down is nearly parallel to the Y axis, which then
        // can't serve as the up vector; Z takes over.
        glm::quat lr = lookRotation(light.direction, std::abs(light.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
        // The inverse of a rotation, with no translation. Light space thus shares the world's
        // origin, and the whole-texel steps below form a grid that doesn't move with the camera.
        glm::mat4 lightView = glm::mat4_cast(glm::conjugate(lr));
        glm::mat3 toLight(lightView);

        float reach = std::min(v.farPlane, light.shadowDistance);
        // Half the view's height and width at distance 1. With a 60 degree field of view, tanY is
        // about 0.577, so at a reach of 40 the view extends about 23.1 above and below its centre.
        float tanY = std::tan(glm::radians(v.fieldOfView) * 0.5f), tanX = tanY * v.aspect;
        glm::vec3 right = v.rotation * glm::vec3(1, 0, 0), up = v.rotation * glm::vec3(0, 1, 0);
        glm::vec3 viewLo(1e30f), viewHi(-1e30f);
        // The eight corners of the view between the near plane and the shadow reach, boxed in
        // light space.
        for (float d : {v.nearPlane, reach})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    glm::vec3 c = toLight * (v.eye + v.forward * d + right * (sx * tanX * d) + up * (sy * tanY * d));
                    viewLo = glm::min(viewLo, c);
                    viewHi = glm::max(viewHi, c);
                }
        glm::vec3 sceneLo(1e30f), sceneHi(-1e30f);
        for (const auto& group : list.opaque)
            for (const auto& m : group) {
                // Boxes the instance in light space, taking the mesh to fill a unit cube around
                // its origin. The matrix columns are the cube's edges, so half the sum of their
                // absolute values is the half-extent: scale (4, 2, 1) along the light's axes gives
                // (2, 1, 0.5). A built-in mesh larger than the unit cube would be cut off here.
                glm::vec3 c = toLight * glm::vec3(m.model[3]);
                glm::vec3 e = 0.5f * (glm::abs(toLight * glm::vec3(m.model[0])) + glm::abs(toLight * glm::vec3(m.model[1])) +
                                      glm::abs(toLight * glm::vec3(m.model[2])));
                sceneLo = glm::min(sceneLo, c - e);
                sceneHi = glm::max(sceneHi, c + e);
            }
        glm::vec2 lo = glm::max(glm::vec2(viewLo), glm::vec2(sceneLo)), hi = glm::min(glm::vec2(viewHi), glm::vec2(sceneHi));
        // The meshes may lie wholly outside the view's box; an inverted box would break the
        // projection, so the view's own box is used.
        if (hi.x <= lo.x || hi.y <= lo.y) {
            lo = glm::vec2(viewLo);
            hi = glm::vec2(viewHi);
        }
        // Rounds up to a quarter power of two. A size of 10 has log2 of about 3.32; times 4 and
        // rounded up this is 14, and 2^3.5 is about 11.31. A size of 10.5 gives 11.31 as well, so
        // small changes keep the texel size. The minimum of 1 keeps the logarithm away from zero.
        float size = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
        size = std::exp2(std::ceil(std::log2(size) * 4.0f) / 4.0f);
        // The map size can't be zero here, because this runs only when a shadow target exists.
        // With a texel of 0.5, a centre of 3.7 snaps to 3.5.
        float texel = size / static_cast<float>(settings.shadowMapSize);
        glm::vec2 centre = glm::floor((lo + hi) * 0.5f / texel) * texel;
        float half = size * 0.5f;
        // The depth range in whole steps of 2 units too: a caster moving inside the scene
        // leaves the matrix, and so the cached map, as it is.
        float zNear = std::floor((sceneLo.z - 1.0f) * 0.5f) * 2.0f, zFar = std::ceil((sceneHi.z + 1.0f) * 0.5f) * 2.0f;
        // zNear may be negative, since depth is measured from the world's origin and not from a
        // light position. Scene depths from -3.2 to 5.1 give a range of -6 to 8. At least one
        // opaque instance is required, or these limits would still hold their huge starting
        // values.
        glm::mat4 proj = glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half, zNear, zFar);
        return proj * lightView;
    }

    void buildLines(const View& v) {
        // Makes each segment a flat ribbon facing the eye, as two triangles without an index
        // buffer: three points give two segments, so up to 12 vertices. The test i + 1 < size also
        // handles lines with no point or just one, without unsigned wrap-around.
        lineVertices.clear();
        for (const auto& line : list.lines) {
            glm::vec4 c(glm::vec3(line.color), line.emission);
            for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
                glm::vec3 a = line.points[i], b = line.points[i + 1];
                // Perpendicular to both the segment and the direction to the eye, half the width
                // long. A segment without length, or one aimed straight at the eye, has no such
                // direction and is skipped.
                glm::vec3 side = safeNormalize(glm::cross(b - a, v.eye - (a + b) * 0.5f)) * (line.width * 0.5f);
                if (side == glm::vec3(0.0f)) continue;
                LineVertex q[4] = {{a - side, {0, -1}, c}, {b - side, {1, -1}, c}, {b + side, {1, 1}, c}, {a + side, {0, 1}, c}};
                for (int idx : {0, 1, 2, 0, 2, 3}) lineVertices.push_back(q[idx]);
            }
        }
    }

    void render(Scene* scene, glm::ivec2 size, bool adShowing) {
        // Cleared before the `ready` test, so a renderer that isn't ready reports an empty frame
        // and not the last one's numbers.
        stats = {};
        if (!ready) return;
        // A minimised window can be 0 high; at least 1 keeps the aspect ratio free of a division
        // by zero.
        size = glm::max(size, glm::ivec2(1));
        // Has to be read before the shadow and scene targets bind their own framebuffers, as the
        // picture must end up in the caller's.
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        // The real time between frames decides the adaptive render scale.
        auto now = std::chrono::steady_clock::now();
        // The scaler hears of the last interval before its scale is read, so a change already
        // applies to this frame.
        if (lastShown) scaler.frameShown(std::chrono::duration<float>(now - *lastShown).count());
        lastShown = now;
        glm::ivec2 inner = size;
        // An output of 1280 by 720 at 0.85 gives an inner view of 1088 by 612. On a very small
        // output the rounding may give the full size again, and then the view is drawn directly.
        if (scaler.scale() < 1.0f)
            inner = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scaler.scale())), glm::ivec2(1));
        bool scaled = inner != size && sceneTarget(inner);
        if (!scaled) inner = size;
        // Taken from the size really used, so it is 1 when the driver refused the smaller target.
        lastScale = static_cast<float>(inner.x) / static_cast<float>(size.x);
        Log* log = scene ? &scene->runtime().log() : nullptr;

        // Uses the output's size, not the inner one, so rounding of the inner size doesn't distort
        // the view after stretching.
        float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        Camera* cam = scene ? scene->mainCamera() : nullptr;
        View view;
        SkySetup sky{{0.35f, 0.55f, 0.85f}, {0.80f, 0.87f, 0.95f}, 0.0f};
        if (cam) {
            view = makeView(*cam, aspect);
            sky = {cam->skyTop, cam->skyHorizon, std::max(cam->fogDensity, 0.0f)};
            gatherDrawList(*scene, view, list);
            // insert() reports true only for a name not seen before, so a bad mesh name is logged
            // once and not once a frame.
            if (log)
                for (auto& name : list.unknownMeshes)
                    if (warned.insert(name).second) log->warning("unknown mesh '" + name + "', drawn as a box");
        } else {
            // Without a camera only the sky and the interface are drawn. The sky still inverts
            // this projection, so it needs a valid one, and clearing the list keeps the previous
            // frame's meshes out.
            view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
            list.clear();
        }
        if (log && !fontError.empty()) {
            log->warning("interface text is not drawn: " + fontError);
            fontError.clear();
        }
        // Must follow the gathering above, which fills the list that holds the light.
        LightSetup light = lightSetup(list.light);
        if (cam) gatherPointLights(*scene, view, pointLights); else pointLights.clear();
        glm::mat4 viewProj = view.projection * view.view;

        // Instances go up once for both passes.
        bool anyOpaque = false;
        for (std::size_t i = 0; i < list.opaque.size(); ++i) {
            const auto& group = list.opaque[i];
            if (group.empty()) continue;
            anyOpaque = true;
            glBindBuffer(GL_ARRAY_BUFFER, meshes[i].instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(group.size() * sizeof(MeshInstance)), group.data(), GL_STREAM_DRAW);
        }

        // Set before the shadow pass, which relies on the depth test and on the winding chosen
        // here. Depth writes must also be on for glClear to affect the depth buffer.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glFrontFace(GL_CW);  // left-handed projections: front faces wind clockwise on screen

        // shadowFbo is 0 when shadows are turned off by map size or the driver refused the target.
        // The opaque test guards shadowMatrix(), which needs an instance to find its depth range.
        bool shadows = cam && light.shadows && shadowFbo && anyOpaque;
        glm::mat4 lightMatrix = shadows ? shadowMatrix(view, light) : glm::mat4(1.0f);
        GLuint shadowMap = shadows ? updateShadowMap(lightMatrix) : shadowTex;

        // Comes after the shadow pass, which leaves its own framebuffer and viewport set.
        glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo : static_cast<GLuint>(target));
        glViewport(0, 0, inner.x, inner.y);
        // The sky covers every pixel the meshes leave, so only depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);

        // Both mesh programs get their uniforms on first use in a frame; drawing switches
        // between them by the mesh's kind.
        bool uniformsSet[2] = {false, false};
        GLuint current = 0;
        // GL keeps uniform values in the program object, so switching back to a program later in
        // the frame needs no second upload.
        auto meshUniforms = [&](GLuint p) {
            glUseProgram(p);
            current = p;
            bool& done = uniformsSet[p == prog(Program::MeshFlat) ? 1 : 0];
            if (done) return;
            done = true;
            glUniformMatrix4fv(uniform(p, "uViewProjection"), 1, GL_FALSE, &viewProj[0][0]);
            glUniformMatrix4fv(uniform(p, "uLightMatrix"), 1, GL_FALSE, &lightMatrix[0][0]);
            glUniform3fv(uniform(p, "uEye"), 1, &view.eye[0]);
            glUniform3fv(uniform(p, "uLightDir"), 1, &light.direction[0]);
            glUniform3fv(uniform(p, "uLightColor"), 1, &light.color[0]);
            glUniform3fv(uniform(p, "uAmbientSky"), 1, &light.ambientSky[0]);
            glm::vec3 ground = light.ambientSky * glm::vec3(0.62f, 0.55f, 0.48f);
            glUniform3fv(uniform(p, "uAmbientGround"), 1, &ground[0]);
            glUniform3fv(uniform(p, "uSkyTop"), 1, &sky.top[0]);
            glUniform3fv(uniform(p, "uSkyHorizon"), 1, &sky.horizon[0]);
            glUniform1f(uniform(p, "uFogDensity"), sky.fog);
            glUniform1f(uniform(p, "uShadowOn"), shadows ? 1.0f : 0.0f);
            float texel = settings.shadowMapSize > 0 ? 1.0f / static_cast<float>(settings.shadowMapSize) : 0.0f;
            glUniform2f(uniform(p, "uShadowTexel"), texel, texel);
            // The shadow map stays on unit 1 for the whole frame. Unit 0 is made active again
            // because the stretch step expects its texture there.
            glUniform1i(uniform(p, "uShadowMap"), 1);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowMap);
            glActiveTexture(GL_TEXTURE0);
            setPointLightUniforms(p, pointLights);
        };
        // Expects `current` to tell the truth: code that binds another program in between must
        // reset it to 0, or the draw would run with the wrong program.
        auto useMeshProgram = [&](int mesh) {
            GLuint p = prog(meshes[static_cast<std::size_t>(mesh)].flatFaces ? Program::MeshFlat : Program::Mesh);
            if (p != current) meshUniforms(p);
        };

        if (cam && anyOpaque) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            for (std::size_t i = 0; i < list.opaque.size(); ++i)
                if (!list.opaque[i].empty()) {
                    useMeshProgram(static_cast<int>(i));
                    drawMesh(meshes[i].vao, static_cast<int>(i), static_cast<GLsizei>(list.opaque[i].size()));
                }
        }

        // The sky fills what the opaque pass left at the far plane.
        {
            GLuint p = prog(Program::Sky);
            glUseProgram(p);
            // Drops the camera's position and keeps its rotation, so the sky turns with the view
            // but doesn't shift as the camera moves.
            glm::mat4 rotOnly = view.projection * glm::mat4(glm::mat3(view.view));
            glm::mat4 inv = glm::inverse(rotOnly);
            glUniformMatrix4fv(uniform(p, "uInverseViewProjection"), 1, GL_FALSE, &inv[0][0]);
            glUniform3fv(uniform(p, "uSkyTop"), 1, &sky.top[0]);
            glUniform3fv(uniform(p, "uSkyHorizon"), 1, &sky.horizon[0]);
            // Depth writes stay off until the end of the frame. Transparent meshes and lines are
            // thus hidden by opaque ones, but don't cut each other out.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
            ++stats.triangles;
        }

        glEnable(GL_BLEND);
        // Alpha has its own source factor of 1. Half-transparent over opaque then gives 0.5 + 0.5
        // × 1 = 1; with the colour's factor it would be 0.25 + 0.5 = 0.75, leaving holes in the
        // output's alpha.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (cam && !list.transparent.empty()) {
            // Copied in list order, so an index in list.transparent is also the instance's place
            // in the stream.
            transparentInstances.clear();
            for (auto& t : list.transparent) transparentInstances.push_back(t.instance);
            glBindBuffer(GL_ARRAY_BUFFER, transparentVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(transparentInstances.size() * sizeof(MeshInstance)),
                         transparentInstances.data(), GL_STREAM_DRAW);
            glEnable(GL_CULL_FACE);
            current = 0;  // the sky's program is bound now
            // Runs of the same mesh share a call; within a call instances draw in order.
            std::size_t i = 0;
            // Blending depends on order, so equal meshes that aren't neighbours stay apart: meshes
            // 4, 4, 1, 4 take three calls with 2, 1 and 1 instances.
            while (i < list.transparent.size()) {
                std::size_t j = i;
                while (j < list.transparent.size() && list.transparent[j].mesh == list.transparent[i].mesh) ++j;
                int mesh = list.transparent[i].mesh;
                useMeshProgram(mesh);
                glBindVertexArray(transparentVaos[static_cast<std::size_t>(mesh)]);
                glBindBuffer(GL_ARRAY_BUFFER, transparentVbo);
                pointInstances(i);
                drawMesh(transparentVaos[static_cast<std::size_t>(mesh)], mesh, static_cast<GLsizei>(j - i));
                i = j;
            }
        }

        if (cam && !list.lines.empty()) {
            buildLines(view);
            // buildLines() can skip all segments, so a list with lines may still give no vertices.
            if (!lineVertices.empty()) {
                GLuint p = prog(Program::Line);
                glUseProgram(p);
                glUniformMatrix4fv(uniform(p, "uViewProjection"), 1, GL_FALSE, &viewProj[0][0]);
                glDisable(GL_CULL_FACE);
                glBindVertexArray(lineVao);
                glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices.size() * sizeof(LineVertex)), lineVertices.data(),
                             GL_STREAM_DRAW);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices.size()));
                ++stats.drawCalls;
                stats.triangles += static_cast<long long>(lineVertices.size() / 3);
            }
        }

        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        if (scaled) {
            // The 3D view stretched to the output; the interface goes over it at full resolution.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            glViewport(0, 0, size.x, size.y);
            // The stretched view replaces the output's pixels. With blending on, its alpha would
            // let the old contents show through. Blending comes back on for the interface.
            glDisable(GL_BLEND);
            GLuint p = prog(Program::Upscale);
            glUseProgram(p);
            glUniform1i(uniform(p, "uScene"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sceneColor);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            ++stats.drawCalls;
            stats.triangles += 2;
            glEnable(GL_BLEND);
        }
        // Begins with the full output size, whatever scale the 3D view had. The ad is drawn after
        // the scene's interface so that it lies on top, and the counts are taken once end() has
        // run.
        ui.begin(size);
        if (scene) ui.drawScene(*scene, log);
        if (adShowing) ui.drawHouseAd();
        stats.drawCalls += ui.end();
        stats.triangles += ui.trianglesLastFrame();

        // Gives depth writes back and unbinds what was used. The caller's framebuffer is bound
        // again at this point, whether the view was scaled or not.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
    }
};

// An unset or empty SHAPES_CONTENT_DIR falls back to "content", a path relative to the working
// directory.
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    if (const char* e = std::getenv("SHAPES_CONTENT_DIR"); e && *e) impl_->ui.setContentDir(e);
    else impl_->ui.setContentDir("content");
}

// Defined here because unique_ptr needs the complete Impl to delete it. It doesn't call release().
Renderer::~Renderer() = default;

// On a renderer that is ready this returns true at once and the new settings are not applied;
// release() has to come first. A scale set earlier through setRenderScale() wins over the one in
// `settings`: choosing 0.7 before init() keeps 0.7. The shadow map size is held to 0 to 4096,
// where 0 means no shadows.
bool Renderer::init(std::string& error, const RenderSettings& settings) {
    if (impl_->ready) return true;
    RenderScaleSetting chosen = impl_->scaler.setting();
    bool keepChosen = impl_->scaleChosen;
    impl_->settings = settings;
    if (keepChosen) impl_->settings.renderScale = chosen;
    impl_->scaler.setSetting(impl_->settings.renderScale);
    impl_->settings.shadowMapSize = std::clamp(settings.shadowMapSize, 0, 4096);
    return impl_->init(error);
}

bool Renderer::ready() const { return impl_->ready; }
void Renderer::setContentDir(const std::string& dir) { impl_->ui.setContentDir(dir); }
void Renderer::render(Scene* scene, glm::ivec2 size, bool adShowing) { impl_->render(scene, size, adShowing); }
void Renderer::render(Runtime& rt, glm::ivec2 size) { impl_->render(rt.scene(), size, houseAdShowing(rt)); }
const RenderStats& Renderer::lastFrame() const { return impl_->stats; }
float Renderer::lastRenderScale() const { return impl_->lastScale; }

// May be called before or after init(). The controller starts over with its warm-up window, so
// calling this each frame would keep an adaptive scale from ever settling.
void Renderer::setRenderScale(const RenderScaleSetting& setting) {
    impl_->scaleChosen = true;
    impl_->settings.renderScale = setting;
    impl_->scaler.setSetting(setting);
}

// Does nothing on a renderer that isn't ready, so a second call does no harm.
void Renderer::release() {
    if (impl_->ready) impl_->release();
}

// The house ads may be registered under their own type or behind the general AdsService; the
// dynamic_cast finds the second case and gives null for another kind of ads service.
bool houseAdShowing(const Runtime& rt) {
    if (auto* h = rt.service<HouseAds>(); h && h->showing) return true;
    if (auto* a = rt.service<AdsService>())
        if (auto* h = dynamic_cast<HouseAds*>(a); h && h->showing) return true;
    return false;
}

}  // namespace engine
