/*
 * Keeps a scene's objects, runs their components through enable, activation and per-step
 * callbacks, and frees them in batches. New components go into the lists matching their hooks.
 * Once the scene has started, an active component first gets onEnable, then waits in the pending
 * list until runActivations marks it activated, and only then do steps and events reach it.
 * Callbacks may add components while a list is being walked, so these loops go by index.
 * Destruction is deferred: destroy only queues, and flushDestroyed does the work.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

// Systems go in reverse order of making. A system whose constructor asks for another is listed
// after it, because system() appends only once construction is over, so the dependent one is
// destroyed first.
Scene::~Scene() {
    // Objects first (their engine components unregister from the systems), then systems.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->components_.clear();
    objects_.clear();
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
        for (auto& [k, v] : systems_)
            if (v.get() == *it) {
                // The map entry stays with a null pointer, so findSystem returns null for this
                // type while the remaining systems are torn down.
                v.reset();
                break;
            }
    }
    systems_.clear();
}

// The reference stays valid as objects_ grows, because the vector moves the owning pointers and
// not the objects.
Object& Scene::createObject(std::string name, Object* parent) {
    objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
    Object& o = *objects_.back();
    if (parent) o.setParent(parent, false);
    return o;
}

// Clearing the queued flags lets an object that moves again enter the next list. The swap also
// hands the old buffer back to moved_ for reuse.
const std::vector<Object*>& Scene::takeMoved() {
    movedTaken_.clear();
    movedTaken_.swap(moved_);
    for (Object* o : movedTaken_) o->movedQueued_ = false;
    return movedTaken_;
}

void Scene::forgetMoved(Object& o) {
    o.movedQueued_ = false;
    moved_.erase(std::remove(moved_.begin(), moved_.end(), &o), moved_.end());
}

// The object is only marked destroyed in flushDestroyed, so until then lookups still find it and
// it may be queued twice.
void Scene::destroy(Object& object) {
    if (object.destroyed_) return;
    pendingDestroy_.push_back(&object);
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

// For "UI/Panel/Button", first is "UI" and findChild gets "Panel/Button". If one root named "UI"
// lacks that child, the search goes on to the next root of the same name.
Object* Scene::findPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent_ || o->destroyed_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Object* f = o->findChild(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag) return o.get();
    return nullptr;
}

// With several matching cameras, the one registered first wins.
Camera* Scene::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->isActive() && c->object().hasTag("MainCamera")) return c;
    return nullptr;
}

void Scene::registerCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void Scene::unregisterCamera(Camera* c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end()); }

void Scene::componentAdded(Component& c) {
    if (c.hooks_ & HookFrame) frameList_.push_back(&c);
    if (c.hooks_ & HookPhysicsStep) physicsList_.push_back(&c);
    if (c.hooks_ & HookQuit) quitList_.push_back(&c);
    // Before the start nothing is notified here; start() makes the same two calls for components
    // that exist by then.
    if (started_ && c.isActive()) {
        notifyEnable(c, true);
        queueActivation(c);
    }
}

// The flag makes onEnable and onDisable alternate. It is set before the callback, so a nested call
// with the same state returns at once, and it is kept up even for components without these hooks.
void Scene::notifyEnable(Component& c, bool on) {
    if (c.enableNotified_ == on) return;
    c.enableNotified_ = on;
    if (on && (c.hooks_ & HookEnable)) c.onEnable();
    if (!on && (c.hooks_ & HookDisable)) c.onDisable();
}

// A component switched off and on before its activation can be queued twice; runActivations skips
// the second entry.
void Scene::queueActivation(Component& c) {
    if (!c.activated_) pendingActivation_.push_back(&c);
}

// The flag argument is ignored, since a component's own isActive decides: one that is disabled
// stays off when its object becomes active.
void Scene::activeChanged(Object& o, bool) {
    if (!started_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        bool a = c.isActive();
        notifyEnable(c, a);
        if (a) queueActivation(c);
    }
}

void Scene::start() {
    if (started_) return;
    // Set before the loops, so components added by an onEnable go through componentAdded. If the
    // loops reach them as well, notifyEnable and the activated_ check prevent repeated callbacks.
    started_ = true;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object& o = *objects_[i];
        for (std::size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (c.isActive()) {
                notifyEnable(c, true);
                queueActivation(c);
            }
        }
    }
}

void Scene::runActivations() {
    // Callbacks may queue more components. They land in the emptied pending list and are activated
    // in a further round of the same call.
    while (!pendingActivation_.empty()) {
        List batch;
        batch.swap(pendingActivation_);
            for (Component* c : batch) {
            // A component that is inactive by now is dropped, and activeChanged queues it again
            // when it becomes active.
            if (!c || c->activated_ || !c->isActive()) continue;
            c->activated_ = true;
            if (c->hooks_ & HookActivate) c->onActivate();
        }
        }
}

void Scene::runList(List& list, void (Component::*step)()) {
    // The count is fixed up front: if a step appends a sixth component to a list of five, the new
    // one first runs on the next call.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->activated_ && c->enabled_ && c->object_->activeInHierarchy_) (c->*step)();
    }
}

void Scene::runFrame() { runList(frameList_, &Component::onFrame); }
void Scene::runPhysicsStep() { runList(physicsList_, &Component::onPhysicsStep); }
void Scene::runQuit() { runList(quitList_, &Component::onQuit); }

namespace {
// The size is read anew each round, so a component added by a callback is looked at too, but it
// gets nothing until it is activated.
template <class F>
void deliver(Object& target, std::uint32_t hook, F&& f) {
    const auto& comps = target.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if ((c->hooks() & hook) && c->activated() && c->isActive()) f(*c);
    }
}
}  // namespace

void Scene::sendEnter(Object& target, Collider& other) {
    deliver(target, HookEnter, [&](Component& c) { c.onEnter(other); });
}
void Scene::sendLeave(Object& target, Collider& other) {
    deliver(target, HookLeave, [&](Component& c) { c.onLeave(other); });
}
void Scene::sendPointerDown(Object& target, const PointerEvent& e) {
    deliver(target, HookPointerDown, [&](Component& c) { c.onPointerDown(e); });
}
void Scene::sendPointerUp(Object& target, const PointerEvent& e) {
    deliver(target, HookPointerUp, [&](Component& c) { c.onPointerUp(e); });
}
void Scene::sendPointerDrag(Object& target, const PointerEvent& e) {
    deliver(target, HookPointerDrag, [&](Component& c) { c.onPointerDrag(e); });
}
bool Scene::sendRootMotion(Object& target) {
    bool any = false;
    deliver(target, HookRootMotion, [&](Component& c) {
        any = true;
        c.onRootMotion();
    });
    return any;
}
// Must keep the same condition as deliver, or it would promise a receiver that gets no event.
bool Scene::hasReceiver(const Object& target, std::uint32_t hook) const {
    for (auto& c : target.components())
        if ((c->hooks() & hook) && c->activated() && c->isActive()) return true;
    return false;
}

// Entries are nulled rather than erased, so positions stay put; flushDestroyed compacts the lists
// once at the end.
void Scene::removeFromLists(Component* c) {
    for (List* l : {&frameList_, &physicsList_, &quitList_, &pendingActivation_})
        for (auto& e : *l)
            if (e == c) e = nullptr;
}

// The order matters: mark whole subtrees, notify their components, unlink them from surviving
// parents, and only then free them, so callbacks and unlinking still see live objects.
void Scene::flushDestroyed() {
    if (pendingDestroy_.empty()) return;
    std::vector<Object*> doomed;
    for (Object* o : pendingDestroy_) {
        std::vector<Object*> stack{o};
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            // If a parent and its child were both queued, the parent's walk has already marked the
            // child, and the second visit ends here.
            if (x->destroyed_) continue;
            x->destroyed_ = true;
            doomed.push_back(x);
            for (auto* ch : x->children_) stack.push_back(ch);
        }
    }
    // Emptied before the callbacks, so an object that onDisable destroys is kept for the next
    // flush.
    pendingDestroy_.clear();
    for (Object* x : doomed) {
        // onDisable may run gameplay code (a collider's leave) that adds components.
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            notifyEnable(*c, false);
            removeFromLists(c);
        }
    }
    for (Object* x : doomed) {
        // Only the top of each doomed subtree needs unlinking; below it, parent and children go
        // together.
        if (x->parent_ && !x->parent_->destroyed_) {
            x->countFollowedAbove(-1);
            auto& sib = x->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), x), sib.end());
        }
    }
    // The survivors keep their creation order, which roots() and the lookups rely on.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }), objects_.end());
    for (List* l : {&frameList_, &physicsList_, &quitList_, &pendingActivation_})
        l->erase(std::remove(l->begin(), l->end(), nullptr), l->end());
}

}  // namespace engine
