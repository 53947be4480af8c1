/*
 * Turns a scene and a camera into flat lists for drawing. makeView derives the matrices and view
 * direction; gatherDrawList then walks the active objects once, sorting their meshes into opaque
 * groups per built-in mesh or one transparent list, and collecting lines and a light. Both mesh
 * lists are finally ordered by depth along the view's forward axis. The result holds raw pointers
 * to scene components, so it must not be used after those are gone.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

View makeView(const Camera& camera, float aspect) {
    View v;
    const Object& o = camera.object();
    v.eye = o.worldPosition();
    glm::quat r = o.worldRotation();
    v.rotation = r;
    v.forward = r * glm::vec3(0, 0, 1);
    // The inverse of the camera's unscaled placement: view space keeps x right, y up, z forward.
    v.view = glm::mat4_cast(glm::conjugate(r)) * glm::translate(glm::mat4(1.0f), -v.eye);
    v.fieldOfView = glm::clamp(camera.fieldOfView, 1.0f, 179.0f);
    v.nearPlane = std::max(camera.nearPlane, 1e-3f);
    // Keeps the depth range from being empty or reversed: near 10 and far 5 give a far plane of
    // 10.1.
    v.farPlane = std::max(camera.farPlane, v.nearPlane * 1.01f);
    v.aspect = aspect > 0.0f ? aspect : 1.0f;
    // The camera's angle spans the shorter side: a portrait screen keeps the width a
    // landscape one shows as its height, instead of narrowing the level to a slit.
    if (v.aspect < 1.0f)
        v.fieldOfView = glm::clamp(2.0f * glm::degrees(std::atan(std::tan(glm::radians(v.fieldOfView) * 0.5f) / v.aspect)),
                                   1.0f, 179.0f);
    // Takes the vertical angle, already widened for portrait: 60 degrees at aspect 0.5 becomes
    // about 98.2, which makes the horizontal angle 60 again.
    v.projection = glm::perspectiveLH_NO(glm::radians(v.fieldOfView), v.aspect, v.nearPlane, v.farPlane);
    return v;
}

void DrawList::clear() {
    // Empties the groups but keeps their storage, so a list reused each frame allocates less.
    for (auto& g : opaque) g.clear();
    for (auto& g : opaqueSources) g.clear();
    transparent.clear();
    lines.clear();
    light = nullptr;
    unknownMeshes.clear();
}

void gatherDrawList(const Scene& scene, const View& view, DrawList& out) {
    out.clear();
    out.opaque.resize(builtinMeshNames().size());
    out.opaqueSources.resize(builtinMeshNames().size());
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    for (const auto& owned : scene.objects()) {
        const Object& o = *owned;
        if (!o.activeInHierarchy()) continue;
        meshes.clear();
        lines.clear();
        o.findAll(meshes);
        o.findAll(lines);
        // The first enabled light in scene order wins. This stands before the skip below so that
        // an object with a light and nothing to draw still counts.
        if (!out.light)
            if (auto* l = o.find<Light>(); l && l->enabled()) out.light = l;
        if (meshes.empty() && lines.empty()) continue;
        glm::mat4 world = o.worldMatrix();
        for (auto* m : meshes) {
            if (!m->enabled()) continue;
            int index = builtinMeshIndex(m->mesh);
            if (index < 0) {
                // Each unknown name is listed once, however many renderers use it, and the mesh is
                // drawn as a box.
                if (std::find(out.unknownMeshes.begin(), out.unknownMeshes.end(), m->mesh) == out.unknownMeshes.end())
                    out.unknownMeshes.push_back(m->mesh);
                index = builtinMeshIndex("box");
            }
            MeshInstance inst;
            // Scale applies before the offset, so meshScale does not stretch it: with scale 2 and
            // offset 3 along x, a vertex at 1 lands at 5 in object space.
            inst.model = glm::scale(glm::translate(world, m->offset), m->meshScale);
            inst.color = m->color.toFloat();
            inst.emission = m->emission;
            inst.shadowCaster = m->castShadows ? 1.0f : 0.0f;
            // Even alpha 254 counts as transparent.
            if (m->color.a < 255) {
                glm::vec3 centre(inst.model[3]);
                // Column 3 is the mesh origin in world space; its depth is measured along forward,
                // and is negative behind the eye.
                out.transparent.push_back({index, inst, glm::dot(centre - view.eye, view.forward)});
            } else {
                out.opaque[static_cast<std::size_t>(index)].push_back(inst);
                // Pushed in step with the instance, so entry i of both lists describes the same
                // renderer.
                out.opaqueSources[static_cast<std::size_t>(index)].push_back(m);
            }
        }
        for (auto* l : lines) {
            if (!l->enabled() || l->positions.size() < 2) continue;
            out.lines.push_back({l->positions, l->width, l->color.toFloat(), l->emission});
        }
    }
    // Far to near, as blending needs; equal depths keep scene order.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    // Opaque instances near to far, so hidden pixels fail the depth test before shading.
    auto nearness = [&](const MeshInstance& m) { return glm::dot(glm::vec3(m.model[3]) - view.eye, view.forward); };
    std::vector<std::pair<float, std::size_t>> order;
    std::vector<MeshInstance> instances;
    std::vector<const void*> sources;
    for (std::size_t g = 0; g < out.opaque.size(); ++g) {
        auto& group = out.opaque[g];
        auto& from = out.opaqueSources[g];
        order.clear();
        for (std::size_t i = 0; i < group.size(); ++i) order.emplace_back(nearness(group[i]), i);
        // Pairs compare depth, then index, so ties are settled the same way on each run: depths 5,
        // 2, 5 give the order 1, 0, 2.
        std::sort(order.begin(), order.end());
        instances.clear();
        sources.clear();
        for (auto& [d, i] : order) {
            instances.push_back(group[i]);
            sources.push_back(from[i]);
        }
        // The swap hands the group's old storage to the scratch vectors for the next round.
        group.swap(instances);
        from.swap(sources);
    }
}

}  // namespace engine
