/*
 * Shows a mark offset from the screen's centre toward a world position while that position is out
 * of view. point() sets the target and starts the countdown; onFrame() runs it down, works in the
 * camera's space and moves or hides the mark.
 */
#include "puzzle/door_marker.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/ui.h"

namespace game {

void DoorMarker::point(const glm::vec3& worldPoint) {
    target_ = worldPoint;
    left_ = showTime;
}

void DoorMarker::show(bool on) {
    showing_ = on;
    // The mark is the element's first child, so this component keeps running while hidden.
    auto& kids = object().children();
    if (!kids.empty() && kids.front()->activeSelf() != on) kids.front()->setActive(on);
}

void DoorMarker::onActivate() { show(false); }

void DoorMarker::onFrame() {
    if (left_ <= 0.0f) return show(false);
    // The countdown uses unscaled time and also runs while the target is in view.
    left_ -= time().unscaledFrame();
    engine::Camera* cam = scene().mainCamera();
    if (!cam || left_ <= 0.0f) return show(false);
    const engine::Object& eye = cam->object();
    // The conjugate inverts a unit rotation, which gives the target in camera space with z
    // forward.
    glm::vec3 d = glm::conjugate(eye.worldRotation()) * (target_ - eye.worldPosition());
    // For a 60 degree field of view half is about 0.577, so at depth 10 the view reaches 5.77
    // along x and y.
    float half = std::tan(glm::radians(glm::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    bool inView = d.z > 0.0f && std::abs(d.x) < d.z * half && std::abs(d.y) < d.z * half;
    if (inView) return show(false);
    glm::vec2 dir(d.x, d.y);
    // Behind the camera with nothing to the side: toward the bottom of the screen.
    if (glm::length(dir) < 1e-4f) dir = {0.0f, -1.0f};
    dir = glm::normalize(dir);
    if (auto* mark = object().children().empty() ? nullptr : object().children().front()->find<engine::UiRect>()) {
        // Anchors count from 0 to 1: direction (1, 0) with an edge of 0.4 gives (0.9, 0.5).
        glm::vec2 at = glm::vec2(0.5f) + dir * edge;
        mark->anchorMin = at;
        mark->anchorMax = at;
    }
    show(true);
}

DoorMarker* findDoorMarker(engine::Scene& scene) {
    for (const auto& o : scene.objects())
        if (auto* m = o->find<DoorMarker>(); m && o->activeInHierarchy()) return m;
    return nullptr;
}

}  // namespace game
