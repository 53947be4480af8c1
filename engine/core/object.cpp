/*
 * Keeps a tree of objects whose world placement is worked out from the parent chain on demand and
 * cached. A local change goes through bumpPlacement, which marks the caches below it stale and
 * reports followed objects to the scene; the next world query recomputes parents first, then the
 * object. World setters convert into the parent's space and store local values. The active flag is
 * instead pushed down the tree at once, and counts of followed objects are kept up the parent
 * chain so the stale walk can skip subtrees.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() {
    // The scene's list of moved objects must not keep an object that is going away.
    if (movedQueued_) scene_->forgetMoved(*this);
}

void Object::setLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    // A layer is not inherited, so only this object is reported and no cache goes stale.
    if (follower_) scene_->noteMoved(*this);
}

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // Switching on a child under an inactive parent changes only its own flag; it stays inactive
    // in the hierarchy and the scene hears nothing.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        // Stored before the scene is told, so code reacting to the change already reads the new
        // state.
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
    // Descendants move too, but their own version numbers stay as they are.
    ++placementVersion_;
    scene_->notePlacementChange();
    placementMoved();
}

void Object::placementMoved() {
    // Updates refresh parents first, so an object with a fresh cache has fresh ancestors for that
    // cache. A stale object therefore has only stale ones below it, which is what lets the walk
    // stop early.
    worldStale_ = true;
    rotationStale_ = true;
    if (follower_) scene_->noteMoved(*this);
    // Below an object whose caches are stale already everything is stale; the walk goes on
    // there only where a follower must hear of the change.
    for (Object* c : children_)
        if (c->followedBelow_ > 0 || !c->worldStale_ || !c->rotationStale_) c->placementMoved();
}

void Object::setFollower(void* f) {
    // Gives +1 when a follower is first set, -1 when it is cleared and 0 when one replaces
    // another, in which case the counts need no walk.
    const int delta = (f != nullptr) - (follower_ != nullptr);
    follower_ = f;
    if (delta)
        for (Object* o = this; o; o = o->parent_) o->followedBelow_ += delta;
}

void Object::countFollowedAbove(int sign) {
    // Walks the current parent_, so setParent calls it with -1 before unlinking and with +1 after
    // linking. A subtree with two followed objects takes 2 from each old ancestor and adds 2 to
    // each new one.
    if (followedBelow_)
        for (Object* p = parent_; p; p = p->parent_) p->followedBelow_ += sign * followedBelow_;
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
    // Normalised first, so the check sees the value that will be stored.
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

void Object::updateRotation() const {
    if (!rotationStale_) return;
    if (parent_) {
        parent_->updateRotation();
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        // Scales multiply per axis and ignore the rotation between them: parent (2, 2, 2) and
        // local (0.5, 1, 3) give (1, 2, 6).
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    rotationStale_ = false;
}

void Object::updateWorld() const {
    if (!worldStale_) return;
    // Applied to a point from right to left: scale, then rotation, then translation. Under a
    // parent at (10, 0, 0) with scale 2, local (1, 0, 0) lands at (12, 0, 0).
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        parent_->updateWorld();
        worldMatrix_ = parent_->worldMatrix_ * local;
        worldPosition_ = glm::vec3(parent_->worldMatrix_ * glm::vec4(localPosition_, 1.0f));
    } else {
        worldMatrix_ = local;
        worldPosition_ = localPosition_;
    }
    worldStale_ = false;
}

glm::mat4 Object::worldMatrix() const {
    updateWorld();
    return worldMatrix_;
}

glm::vec3 Object::worldPosition() const {
    // At the top level local and world are the same, so the cache is neither used nor refreshed.
    if (!parent_) return localPosition_;
    updateWorld();
    return worldPosition_;
}

glm::quat Object::worldRotation() const {
    if (!parent_) return localRotation_;
    updateRotation();
    return worldRotation_;
}

glm::vec3 Object::lossyScale() const {
    if (!parent_) return localScale_;
    updateRotation();
    return worldScale_;
}

void Object::setWorldPosition(const glm::vec3& p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    // Undoes the parent's matrix: with the parent at (10, 0, 0) and scale 2, world (12, 0, 0) is
    // stored as (1, 0, 0).
    setLocalPosition(glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(p, 1.0f)));
}

void Object::setWorldRotation(const glm::quat& r) {
    if (!parent_) {
        setLocalRotation(r);
        return;
    }
    // World rotation is parent times local, so the parent's inverse must be multiplied on the
    // left.
    setLocalRotation(glm::inverse(parent_->worldRotation()) * r);
}

void Object::setWorldPlacement(const glm::vec3& p, const glm::quat& r) {
    // The same values as setWorldRotation then setWorldPosition: the parent's placement does
    // not depend on this object's rotation.
    if (!parent_) {
        localRotation_ = glm::normalize(r);
        localPosition_ = p;
    } else {
        localRotation_ = glm::normalize(glm::inverse(parent_->worldRotation()) * r);
        localPosition_ = glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(p, 1.0f));
    }
    bumpPlacement();
}

bool Object::isDescendantOf(const Object* other) const {
    // Starts at the parent, so an object is not its own descendant; setParent tests for itself
    // separately.
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->isDescendantOf(this))) return;  // would make a cycle
    // Read before any link changes, while the old parent chain still defines them.
    glm::vec3 wp = worldPosition();
    glm::quat wr = worldRotation();
    glm::vec3 ws = lossyScale();
    countFollowedAbove(-1);
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    countFollowedAbove(+1);
    if (keepWorld) {
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; an axis where the
        // parent's scale is 0 gets 0 rather than a division by zero.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        setWorldRotation(wr);
        setWorldPosition(wp);
    }
    // Needed without keepWorld as well: the local values stay, but the world placement derived
    // from them changes.
    bumpPlacement();
    scene_->noteHierarchyChange();
    // Done last, so code that reacts to the change finds the new links and placement in place.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::findChild(std::string_view path) const {
    const Object* at = this;
    // An empty path returns this object itself. Among children of equal name the first one is
    // taken, with no return to try the others if the rest of the path fails below it.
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
        // Without this, npos + 1 wraps to 0, nothing is removed and the same name is looked up
        // again one level down.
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
    // Taken before the move empties `c`; the component stays at its address when the vector grows,
    // as only the pointers move. Its fields are filled in before the scene hears of it.
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->componentAdded(ref);
    return ref;
}

}  // namespace engine
