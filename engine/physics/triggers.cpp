// The trigger pass, after every step. Bullet has already tested every pair the filter lets
// through (a trigger has no contact response, so nothing pushes it); a collider is inside a
// trigger when their contact manifold holds a point of negative distance: the shapes,
// margins included, really overlap. A pair of sleeping bodies keeps its last manifold, so a
// shape that fell asleep on a pad stays inside it.
//
// Events are computed first, against each trigger's previous occupants, and dispatched after,
// one by one; a trigger's occupants change as its events are delivered, so a collider that
// an enter handler disables is neither entered afterwards nor left twice.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

using namespace physics_detail;

namespace {
bool byId(const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; }
}  // namespace

void PhysicsWorld::updateTriggers() {
    auto& overlaps = s_->overlaps;
    overlaps.clear();
    btDispatcher& d = s_->dispatcher;
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Owner* a = ownerOf(m->getBody0());
        const Owner* b = ownerOf(m->getBody1());
        if (!a || !b) continue;
        const bool triggerFirst = a->kind == Kind::Trigger;
        if (!triggerFirst && b->kind != Kind::Trigger) continue;
        ColliderRec* trigger = triggerFirst ? a->collider : b->collider;
        const btCollisionObject* other = triggerFirst ? m->getBody1() : m->getBody0();
        const Owner* ow = triggerFirst ? b : a;
        const bool compound = ow->body && ow->body->parts.size() > 1;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() >= 0) continue;
            ColliderRec* c = colliderRecOf(other, triggerFirst ? pt.m_index1 : pt.m_index0);
            if (c && c->alive) overlaps.emplace_back(trigger, c);
            if (!compound) break;
        }
    }
    std::sort(overlaps.begin(), overlaps.end(), [](const auto& x, const auto& y) {
        return x.first->id != y.first->id ? x.first->id < y.first->id : x.second->id < y.second->id;
    });
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end()), overlaps.end());

    auto& events = s_->events;
    events.clear();
    std::size_t at = 0;
    std::vector<ColliderRec*> now;
    for (ColliderRec* t : s_->triggers) {
        if (!t->alive) continue;
        now.clear();
        while (at < overlaps.size() && overlaps[at].first->id < t->id) ++at;
        while (at < overlaps.size() && overlaps[at].first == t) now.push_back(overlaps[at++].second);
        const auto& before = t->occupants;
        if (now == before) continue;
        std::size_t i = 0, j = 0;
        std::size_t firstEnter = events.size();
        // Leaves first, then enters, each in collider creation order.
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && before[i]->id < now[j]->id)) {
                events.push_back({t, before[i++], false});
            } else if (i == before.size() || now[j]->id < before[i]->id) {
                events.push_back({t, now[j++], true});
            } else {
                ++i;
                ++j;
            }
        }
        std::stable_partition(events.begin() + static_cast<std::ptrdiff_t>(firstEnter), events.end(),
                              [](const TriggerEvent& e) { return !e.enter; });
    }
    if (events.empty()) return;

    // Handlers may disable colliders or query the world; records stay until this loop ends.
    ++s_->dispatching;
    const std::vector<TriggerEvent> batch = events;
    for (const TriggerEvent& e : batch) {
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
