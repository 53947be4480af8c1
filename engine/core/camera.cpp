/*
 * Keeps the scene's camera registration in step with enabling and disabling; registered_ lets the
 * destructor remove a camera that is still registered.
 */
#include "engine/core/camera.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

void Camera::onEnable() {
    object().scene().registerCamera(this);
    registered_ = true;
}

void Camera::onDisable() {
    object().scene().unregisterCamera(this);
    registered_ = false;
}

Camera::~Camera() {
    if (registered_) object().scene().unregisterCamera(this);
}

}  // namespace engine
