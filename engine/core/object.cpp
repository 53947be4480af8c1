#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        scene_->activeChanged(*this, now);
    }
    // Components answer the change at once (a collider's leave reaches gameplay code, which
    // may re-parent), so walk a copy and skip children that moved away meanwhile.
    const std::vector<Object*> kids = children_;
    for (Object* c : kids)
        if (c->parent_ == this) c->refreshActive(activeInHierarchy_);
}

void Object::bumpPlacement() {
    ++placementVersion_;
    scene_->notePlacementChange();
}

namespace {
template <class... F>
bool finite(F... values) {
    return (std::isfinite(values) && ...);
}
}  // namespace

// Every change of placement, world or local, ends in one of these three setters, so this is
// the one place where a placement that is not finite (a body flung to infinity, a file's
// 3e38 times a parent's scale) is refused: the object stays where it was, and the first
// refusal for it is logged.
bool Object::acceptPlacement(bool finite, const char* what) {
    if (finite) return true;
    if (!reportedNonFinite_) {
        reportedNonFinite_ = true;
        scene_->runtime().log().error("Object '" + name_ + "': its " + what +
                                      " would not be a finite number; it stays where it was");
    }
    return false;
}

void Object::setLocalPosition(const glm::vec3& p) {
    if (!acceptPlacement(finite(p.x, p.y, p.z), "position")) return;
    localPosition_ = p;
    bumpPlacement();
}
void Object::setLocalRotation(const glm::quat& r) {
    glm::quat n = glm::normalize(r);
    if (!acceptPlacement(finite(n.x, n.y, n.z, n.w), "rotation")) return;
    localRotation_ = n;
    bumpPlacement();
}
void Object::setLocalScale(const glm::vec3& s) {
    if (!acceptPlacement(finite(s.x, s.y, s.z), "scale")) return;
    localScale_ = s;
    bumpPlacement();
}

glm::mat4 Object::worldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->worldMatrix() * local : local;
}

glm::vec3 Object::worldPosition() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Object::worldRotation() const {
    return parent_ ? glm::normalize(parent_->worldRotation() * localRotation_) : localRotation_;
}

glm::vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Object::setWorldPosition(const glm::vec3& p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    setLocalPosition(glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(p, 1.0f)));
}

void Object::setWorldRotation(const glm::quat& r) {
    if (!parent_) {
        setLocalRotation(r);
        return;
    }
    setLocalRotation(glm::inverse(parent_->worldRotation()) * r);
}

bool Object::isDescendantOf(const Object* other) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->isDescendantOf(this))) return;  // would make a cycle
    glm::vec3 wp = worldPosition();
    glm::quat wr = worldRotation();
    glm::vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        setWorldRotation(wr);
        setWorldPosition(wp);
    }
    bumpPlacement();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::findChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto* c : at->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component& Object::attach(std::unique_ptr<Component> c, std::uint32_t hooks, const ComponentType* type) {
    c->object_ = this;
    c->hooks_ = hooks;
    c->type_ = type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->componentAdded(ref);
    return ref;
}

}  // namespace engine
