// The trigger pass, after every step. A trigger is a ghost object: the broadphase keeps its
// list of candidates (bodies whose bounding boxes met its own, as the pair filter allows), and
// the solver never sees it. Each candidate whose box still meets the trigger's is confirmed
// here by a GJK overlap test of the shapes, margins included; a compound body is tested part
// by part. No penetration depth is computed. A body asleep in a trigger that has not moved
// since the last pass keeps the answer it had then (the test would give it again), so a shape
// at rest on a pad costs nothing per step and stays inside.
//
// Events are computed first, against each trigger's previous occupants, and dispatched after,
// one by one; a trigger's occupants change as its events are delivered, so a collider that
// an enter handler disables is neither entered afterwards nor left twice.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

namespace physics_detail {

bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    // GJK on the shapes without their margins, then the distance against the sum of the margins.
    // Cores found inside each other, or GJK failing (which it does when they just touch),
    // count as overlapping.
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
    return r.distance < a.getMargin() + b.getMargin();
}

}  // namespace physics_detail

using namespace physics_detail;

namespace {

bool byId(const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; }

/// A trigger shape that is not convex (a static triangle mesh): Bullet's own pair test, taking
/// the parts whose contact points have a negative distance.
struct ContactParts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other = nullptr;
    std::vector<ColliderRec*>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper*, int, int indexB) override {
        if (cp.getDistance() >= 0) return 0;
        ColliderRec* c = colliderRecOf(other, a->getCollisionObject() == other ? indexA : indexB);
        if (c && c->alive && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

}  // namespace

void PhysicsWorld::updateTriggers() {
    auto& events = s_->events;
    events.clear();
    auto& now = s_->inside;
    for (ColliderRec* t : s_->triggers) {
        if (!t->alive) continue;
        now.clear();
        if (auto* g = btGhostObject::upcast(t->object3d.get())) {
            const btBroadphaseProxy* gp = g->getBroadphaseHandle();
            const btCollisionShape* ts = g->getCollisionShape();
            const bool convex = ts->isConvex();
            for (int k = 0; k < g->getNumOverlappingObjects(); ++k) {
                const btCollisionObject* o = g->getOverlappingObject(k);
                const BodyRec* b = ownerOf(o) ? ownerOf(o)->body : nullptr;
                if (!b || !b->alive || b->parts.empty()) continue;
                const btBroadphaseProxy* op = o->getBroadphaseHandle();
                if (!TestAabbAgainstAabb2(gp->m_aabbMin, gp->m_aabbMax, op->m_aabbMin, op->m_aabbMax)) continue;
                if (!convex) {
                    ContactParts r;
                    r.other = o;
                    r.out = &now;
                    s_->world.contactPairTest(g, const_cast<btCollisionObject*>(o), r);
                    continue;
                }
                const auto& tc = static_cast<const btConvexShape&>(*ts);
                // A sleeping body in a trigger that stayed put is where it was at the last pass:
                // it keeps the answer it had then.
                const bool still = !t->placedSincePass && o->getActivationState() == ISLAND_SLEEPING;
                auto wasInside = [&](ColliderRec* c) { return std::binary_search(t->occupants.begin(), t->occupants.end(), c, byId); };
                if (b->parts.size() == 1) {
                    ColliderRec* part = b->parts[0];
                    const btCollisionShape* os = o->getCollisionShape();
                    if (!part->alive || !os->isConvex()) continue;
                    if (still ? wasInside(part)
                              : convexOverlap(tc, g->getWorldTransform(), static_cast<const btConvexShape&>(*os),
                                              o->getWorldTransform()))
                        now.push_back(part);
                    continue;
                }
                // A compound: child i is part i.
                const btCompoundShape& cs = *b->compound;
                for (int i = 0; i < cs.getNumChildShapes() && static_cast<std::size_t>(i) < b->parts.size(); ++i) {
                    ColliderRec* part = b->parts[static_cast<std::size_t>(i)];
                    const btCollisionShape* child = cs.getChildShape(i);
                    if (!child->isConvex() || !part->alive) continue;
                    if (still ? wasInside(part)
                              : convexOverlap(tc, g->getWorldTransform(), static_cast<const btConvexShape&>(*child),
                                              o->getWorldTransform() * cs.getChildTransform(i)))
                        now.push_back(part);
                }
            }
            t->placedSincePass = false;
            std::sort(now.begin(), now.end(), byId);
        }
        const auto& before = t->occupants;
        if (now == before) continue;
        // Leaves first, then enters, each in collider creation order (both lists are by id).
        for (std::size_t i = 0, j = 0; i < before.size(); ++i) {
            while (j < now.size() && now[j]->id < before[i]->id) ++j;
            if (j == now.size() || now[j] != before[i]) events.push_back({t, before[i], false});
        }
        for (std::size_t i = 0, j = 0; j < now.size(); ++j) {
            while (i < before.size() && before[i]->id < now[j]->id) ++i;
            if (i == before.size() || before[i] != now[j]) events.push_back({t, now[j], true});
        }
    }
    if (events.empty()) return;

    // Handlers may disable colliders or query the world; records stay until this loop ends.
    // Nothing a handler does adds events, so the list is walked in place (by index all the same).
    ++s_->dispatching;
    for (std::size_t k = 0; k < events.size(); ++k) {
        const TriggerEvent e = events[k];
        if (!e.trigger->alive || !e.other->alive) continue;
        auto& occ = e.trigger->occupants;
        auto it = std::lower_bound(occ.begin(), occ.end(), e.other, byId);
        const bool present = it != occ.end() && *it == e.other;
        if (e.enter) {
            if (present) continue;
            occ.insert(it, e.other);
            scene_->sendEnter(*e.trigger->object, *e.other->collider);
        } else {
            if (!present) continue;
            occ.erase(it);
            scene_->sendLeave(*e.trigger->object, *e.other->collider);
        }
    }
    --s_->dispatching;
}

}  // namespace engine
