/*
 * Places the main camera for the orbit components and registers one component class per row of
 * orbit_inputs.inl. The components work out the angle themselves and pass it in with their row, so
 * placement keeps no state between frames.
 */
#include "player/orbit_inputs.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "player/camera_pull_in.h"

namespace game {

bool placeOrbitCamera(engine::Object& target, const OrbitRow& row, float cameraAngle) {
    engine::Camera* cam = target.scene().mainCamera();
    if (!cam) return false;
    engine::Object& camObject = cam->object();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 p = target.worldPosition();
    // At 90 degrees an offset of (0, 2, -4) becomes (-4, 2, 0). The angle may grow without limit,
    // since 450 degrees gives the same rotation.
    const glm::quat r = glm::angleAxis(glm::radians(cameraAngle), up);
    const glm::vec3 wanted = p + r * glm::vec3(row.offset.x, row.offset.y, row.offset.z);
    // Added to the orbit: a wall between the object and the wanted spot pulls the camera in.
    const glm::vec3 pivot = p + up * std::max(row.lookAtHeight, kCameraPullInMinHeight);
    camObject.setWorldPosition(pullCameraIn(target.scene(), pivot, wanted));
    // Uses the row's own height, not the raised pivot's: with a height of 0.5 the sweep starts 1
    // above the object, yet the camera looks at 0.5.
    const glm::vec3 lookAt = p + up * row.lookAtHeight;
    // Read back the placed position: the look direction is from where the camera now stands.
    camObject.setWorldRotation(engine::lookRotation(lookAt - camObject.worldPosition(), up));
    return true;
}

namespace {

template <class M>
void registerMember(engine::ComponentRegistry& registry) {
    auto t = registry.add<M>(M::row.name);
    // Must be if constexpr: a member without a joystick has no LeftJoystick, so naming it would
    // not compile.
    if constexpr (M::kHasJoystick) t.field("LeftJoystick", &M::LeftJoystick);
    if constexpr (M::kHasPoseButtons) t.field("Button", &M::Button).field("Button2", &M::Button2);
    t.field("TouchField", &M::TouchField)
        .field("CameraAngle", &M::CameraAngle)
        .field("CameraAngleSpeed", &M::CameraAngleSpeed)
        .summary(M::kHasJoystick ? "Orbit input: joystick to the character, touch-field drag turns the camera orbit"
                                 : "Orbit input: the camera circles this object by a fixed step per frame");
}

}  // namespace

void registerOrbitInputs(engine::ComponentRegistry& registry) {
#define ORBIT_INPUT(Name, ...) registerMember<Name>(registry);
#include "player/orbit_inputs.inl"
#undef ORBIT_INPUT
}

}  // namespace game
