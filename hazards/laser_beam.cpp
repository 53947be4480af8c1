/*
 * Redraws the line from a fresh raycast every frame, so it follows both the turning object and
 * moving obstacles; without a line renderer no ray is cast.
 */
#include "hazards/laser_beam.h"

#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace game {

void ss::onActivate() { lr = object().find<engine::LineRenderer>(); }

void ss::onFrame() {
    engine::LineRenderer* line = lr.get();
    if (!line) return;
    const glm::vec3 origin = object().worldPosition();
    const glm::vec3 forward = object().forward();
    line->setPosition(0, origin);
    engine::RaycastHit hit;
    if (engine::raycast(object().scene(), origin, forward, hit, engine::kInfinity, engine::kDefaultRaycastLayers,
                        engine::QueryTriggers::UseGlobal)) {
        // A hit that carries no collider leaves point 1 where it was.
        if (hit.collider) line->setPosition(1, hit.point);
    } else {
        line->setPosition(1, forward * kFarPoint);
    }
}

}  // namespace game
