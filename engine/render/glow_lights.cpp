/*
 * Walks the scene's objects, turns the usable PointLights into world-space items paired with their
 * squared distance to the eye, and keeps the front of the sorted list. The result is passed
 * separately to the uniform upload, so only that second step needs a GL context.
 */
#include "engine/render/glow_lights.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/point_light.h"

namespace engine {

namespace {
void collect(const Object& o, const View& view, std::vector<std::pair<float, PointLightItem>>& found) {
    if (!o.activeInHierarchy()) return;
    std::vector<PointLight*> lights;
    o.findAll(lights);
    for (auto* l : lights) {
        if (!l->enabled() || l->range <= 0.0f || l->intensity <= 0.0f) continue;
        glm::vec3 p = o.worldPosition() + o.worldRotation() * l->offset;
        glm::vec3 toLight = p - view.eye;
        // The light's sphere lies wholly behind the plane through the eye: with range 5, a light 6
        // behind gives -6 < -5 and is dropped, while one 4 behind still reaches 1 in front.
        if (glm::dot(toLight, view.forward) < -l->range) continue;
        glm::vec4 c = l->color.toFloat();
        // Squared distance orders the same as distance and saves a root.
        found.push_back({glm::dot(toLight, toLight), {p, glm::vec3(c) * l->intensity, l->range}});
    }
}
}  // namespace

void gatherPointLights(const Scene& scene, const View& view, std::vector<PointLightItem>& out) {
    out.clear();
    std::vector<std::pair<float, PointLightItem>> found;
    for (const auto& owned : scene.objects()) collect(*owned, view, found);  // every object, children included
    // A stable sort keeps scene order for equal distances, so ties at the limit don't swap between
    // frames.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < found.size() && i < static_cast<std::size_t>(kMaxPointLights); ++i) out.push_back(found[i].second);
}

void setPointLightUniforms(unsigned int program, const std::vector<PointLightItem>& lights) {
    GLint count = static_cast<GLint>(std::min<std::size_t>(lights.size(), kMaxPointLights));
    glUniform1i(glGetUniformLocation(program, "uPointLightCount"), count);
    // With a count of 0 the arrays keep their previous values.
    if (count == 0) return;
    glm::vec4 positions[kMaxPointLights];
    glm::vec3 colors[kMaxPointLights];
    for (GLint i = 0; i < count; ++i) {
        positions[i] = glm::vec4(lights[static_cast<std::size_t>(i)].position, lights[static_cast<std::size_t>(i)].range);
        colors[i] = lights[static_cast<std::size_t>(i)].color;
    }
    glUniform4fv(glGetUniformLocation(program, "uPointLight"), count, &positions[0][0]);
    glUniform3fv(glGetUniformLocation(program, "uPointLightColor"), count, &colors[0][0]);
}

}  // namespace engine
