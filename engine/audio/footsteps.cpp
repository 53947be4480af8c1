#include "engine/audio/footsteps.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

void Footsteps::onActivate() {
    sound_ = object().find<AudioSource>();
    last_ = object().worldPosition();
    travelled_ = 0.0f;
}

void Footsteps::onFrame() {
    glm::vec3 now = object().worldPosition();
    glm::vec3 moved = now - last_;
    // Updated before the early returns, so a skipped jump or teleport is not counted again next
    // frame.
    last_ = now;
    float dt = time().frame();
    float step = glm::length(glm::vec2(moved.x, moved.z));
    bool airborne = dt > 0.0f && std::abs(moved.y) > airborneSpeed * dt;
    if (airborne || step > maxJump) return;
    travelled_ += step;
    if (!(stride > 0.0f) || travelled_ < stride) return;
    // Keeps the remainder: with stride 0.8, a total of 1.7 sounds one step and carries 0.1 on.
    travelled_ = std::fmod(travelled_, stride);
    ++steps_;
    if (auto* s = sound_.get()) s->play();
}

}  // namespace engine
