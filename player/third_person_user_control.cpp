/*
 * Samples the jump button every frame, but reads the crouch key and walking axes only in the
 * physics step, where they become one Move call.
 */
#include "player/third_person_user_control.h"

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "player/third_person_character.h"

namespace game {

void ThirdPersonUserControl::onActivate() {
    if (engine::Camera* cam = scene().mainCamera()) {
        m_Cam = &cam->object();
    } else {
        log().warning(kNoCameraWarning, &object());
        m_Cam = nullptr;
    }
    m_Character = object().find<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::onFrame() {
    // The latch is tested first so that a later frame without a press cannot clear a waiting
    // request.
    if (!m_Jump) m_Jump = runtime().input().virtualDown("Jump");
}

void ThirdPersonUserControl::onPhysicsStep() {
    const bool crouch = runtime().input().keyHeld('c');
    const float h = Hinput;
    const float v = Vinput;
    if (engine::Object* cam = m_Cam.get()) {
        glm::vec3 f = cam->forward();
        f.y = 0.0f;
        m_CamForward = engine::safeNormalize(f);
        m_Move = v * m_CamForward + h * cam->right();
    } else {
        m_Move = v * glm::vec3(0, 0, 1) + h * glm::vec3(1, 0, 0);
    }
    // Without a character the latch stays set, as only a delivered Move clears it.
    if (!m_Character) return;
    m_Character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}

}  // namespace game
