/*
 * Reaches the scene and its services through the owning object, which must be set first, and
 * reports changes of active state to the scene.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

Scene& Component::scene() const { return object_->scene(); }
Runtime& Component::runtime() const { return object_->scene().runtime(); }
const Time& Component::time() const { return runtime().time(); }
Log& Component::log() const { return runtime().log(); }

const std::string& Component::typeName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    return type_ ? type_->name : empty;
}

bool Component::isActive() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    bool wasActive = isActive();
    enabled_ = on;
    bool nowActive = isActive();
    // While the object is inactive both states are false, so the scene is not told.
    if (wasActive != nowActive && object_) object_->scene().activeChanged(*object_, object_->activeInHierarchy());
}

}  // namespace engine
