// Footsteps: a soft step sound (the audio source on its object) every `stride` world units
// that the object travels across the ground. Travel is measured from its world position
// frame to frame, horizontally, and counts only while it is not rising or falling faster
// than `airborneSpeed`, so jumps and falls are silent; a move longer than `maxJump` in one
// frame (a respawn) sounds nothing. It reads nothing of whatever moves the object.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Footsteps : public Component {
public:
    float stride = 0.8f;          ///< world units between steps
    float airborneSpeed = 1.5f;   ///< vertical speed above which the object is in the air, units/s
    float maxJump = 2.0f;         ///< a move longer than this in one frame is a teleport, world units

    /// Steps sounded so far.
    int steps() const { return steps_; }

    void onActivate() override;
    void onFrame() override;

private:
    Ref<AudioSource> sound_;
    glm::vec3 last_{0.0f};
    float travelled_ = 0.0f;
    int steps_ = 0;
};

}  // namespace engine
