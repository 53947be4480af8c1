// Ray and sphere casts, and sweeps of a body's own shape. All sync the world first (cheaply: only when something moved or
// changed since the last sync), then filter Bullet's candidates by layer mask, trigger
// setting and the detect-collisions switch. The last ray and the last sphere cast are kept
// with their answers until the world changes: the same query again gets the same answer
// without Bullet (the character probes its headroom twice in one step). An unlimited ray ends where the world's bounds
// end, so its precision is that of the level, not of an arbitrary far point.
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

using namespace physics_detail;

namespace {

bool accepts(const btCollisionObject* o, std::uint32_t mask, bool hitTriggers) {
    const Owner* ow = ownerOf(o);
    if (!ow || !ow->collides) return false;
    if (ow->kind == Kind::Trigger && !hitTriggers) return false;
    return (mask >> ow->layer) & 1u;
}

/// Whether a sphere at `centre` of `radius` (0: a point) overlaps `o`, margins included,
/// worked out exactly for a sphere, a capsule or a box, by far the most common shapes here:
/// 1 or 0, or -1 for any other shape.
int sphereMeets(const btVector3& centre, btScalar radius, const btCollisionObject& o) {
    const btCollisionShape& s = *o.getCollisionShape();
    if (!(s.getLocalScaling() == btVector3(1, 1, 1))) return -1;
    const btVector3 p = o.getWorldTransform().invXform(centre);  // the centre in the shape's frame
    switch (s.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = radius + static_cast<const btSphereShape&>(s).getRadius();
            return p.length2() < reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& k = static_cast<const btCapsuleShape&>(s);
            btVector3 q(0, 0, 0);  // the nearest point of the capsule's axis segment
            q[k.getUpAxis()] = btClamped(p[k.getUpAxis()], -k.getHalfHeight(), k.getHalfHeight());
            const btScalar reach = radius + k.getRadius();
            return (p - q).length2() < reach * reach;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            const btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
            if (radius == 0) return std::abs(p.x()) < h.x() && std::abs(p.y()) < h.y() && std::abs(p.z()) < h.z();
            return (p - q).length2() < radius * radius;
        }
        default: return -1;
    }
}

// A ray from inside a convex shape does not hit it; for the common shapes that is known
// before Bullet casts the ray against it (the character's ground ray starts in its capsule).
struct RayResult : btCollisionWorld::ClosestRayResultCallback {
    RayResult(const btVector3& from, const btVector3& to, std::uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), hitTriggers(t) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!accepts(o, mask, hitTriggers)) return false;
        return sphereMeets(m_rayFromWorld, 0, *o) != 1;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    std::uint32_t mask;
    bool hitTriggers;
    int child = -1;
};

/// Whether `probe` (placed at the start of a sweep) really overlaps `o`.
bool overlapsAtStart(btCollisionWorld& w, btCollisionObject& probe, const btCollisionObject* o) {
    struct Result : btCollisionWorld::ContactResultCallback {
        bool inside = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < 0) inside = true;
            return 0;
        }
    } result;
    w.contactPairTest(&probe, const_cast<btCollisionObject*>(o), result);
    return result.inside;
}

// Bullet reports a sweep that starts inside an object as a hit at distance 0; such objects
// (the caster's own capsule, typically) are skipped instead. An object with one convex shape
// is tested before Bullet sweeps the sphere against it (the sweep is what costs); a compound
// or a triangle mesh is tested when it is hit.
struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
    SweepResult(btCollisionWorld& w, btCollisionObject& p, const btVector3& from, const btVector3& to,
                std::uint32_t m, bool t)
        : ClosestConvexResultCallback(from, to), world(w), probe(p), mask(m), hitTriggers(t) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!accepts(o, mask, hitTriggers)) return false;
        if (!o->getCollisionShape()->isConvex()) return true;
        // Body sweeps probe with the body's own shape (a box, a hull): only a sphere has the
        // exact shortcut, every other probe goes through the general overlap test.
        const auto& shape = static_cast<const btConvexShape&>(*probe.getCollisionShape());
        if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            const int inside = sphereMeets(probe.getWorldTransform().getOrigin(), sphere.getRadius(), *o);
            if (inside >= 0) return !inside;
        }
        return !convexOverlap(shape, probe.getWorldTransform(), static_cast<const btConvexShape&>(*o->getCollisionShape()),
                              o->getWorldTransform());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (!r.m_hitCollisionObject->getCollisionShape()->isConvex() && overlapsAtStart(world, probe, r.m_hitCollisionObject))
            return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    btCollisionWorld& world;
    btCollisionObject& probe;
    std::uint32_t mask;
    bool hitTriggers;
    int child = -1;
};

bool hitsTriggers(QueryTriggers t) {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && physicsSettings().queriesHitTriggers);
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Length that reaches past everything in the world from `origin`.
float reachOf(btDiscreteDynamicsWorld& w, const glm::vec3& origin, float maxDistance) {
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo, hi;
    w.getBroadphase()->getBroadphaseAabb(lo, hi);
    if (!(lo.x() <= hi.x())) return 1.0f;
    const glm::vec3 centre = gl((lo + hi) * 0.5f);
    return glm::length(origin - centre) + glm::length(gl(hi - lo)) * 0.5f + 1.0f;
}

/// Fills `hit` from a query's closest result; false when it names no collider of ours.
bool report(Collider* c, const btVector3& point, const btVector3& normal, float distance, RaycastHit& hit) {
    if (!c) return false;
    hit.collider = c;
    hit.point = gl(point);
    hit.normal = safeNormalize(gl(normal));
    hit.distance = distance;
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    const glm::vec3 dir = safeNormalize(direction);
    if (dir == glm::vec3(0.0f) || !finite(origin) || std::isnan(maxDistance) || maxDistance <= 0) return false;
    if (needsSync()) sync();
    const bool withTriggers = hitsTriggers(triggers);
    QueryMemo& memo = s_->lastRay;
    if (memo.same(s_->generation, origin, dir, 0, maxDistance, layerMask, withTriggers)) {
        if (memo.found) hit = memo.hit;
        return memo.found;
    }
    const float len = reachOf(s_->world, origin, maxDistance);
    const btVector3 from = bt(origin), to = bt(origin + dir * len);
    RayResult r(from, to, layerMask, withTriggers);
    s_->world.rayTest(from, to, r);
    RaycastHit found;
    const bool any = r.hasHit() && report(colliderOf(r.m_collisionObject, r.child), r.m_hitPointWorld, r.m_hitNormalWorld,
                                          r.m_closestHitFraction * len, found);
    memo = QueryMemo{s_->generation, origin, dir, 0, maxDistance, layerMask, withTriggers, any, found};
    if (any) hit = found;
    return any;
}

// Only static colliders and kinematic bodies stop a body sweep: the solid level geometry.
struct ScenerySweepResult : SweepResult {
    using SweepResult::SweepResult;
    const BodyRec* self = nullptr;
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const Owner* ow = ownerOf(o);
        if (!ow || (ow->kind != Kind::Static && ow->kind != Kind::Kinematic)) return false;
        if (self && ow->body == self) return false;
        return SweepResult::needsCollision(p);
    }
    // Scenery beside the path (a wall the shape grazes as the character walks along it) or
    // behind it is not in the way: only a surface facing the motion stops the shape. Nor is
    // scenery the shape already pokes into where the sweep starts (a corner beside a turning
    // character): a touch at the very start is an overlap, not an obstacle ahead.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction <= 1e-4f) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 way = m_convexToWorld - m_convexFromWorld;
        if (n.dot(way) > -0.25f * way.length()) return m_closestHitFraction;
        return SweepResult::addSingleResult(r, normalInWorld);
    }
};
template <class Result>
bool PhysicsWorld::castSphere(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask, bool triggers) {
    const glm::vec3 dir = safeNormalize(direction);
    if (dir == glm::vec3(0.0f) || !finite(origin) || std::isnan(maxDistance) || maxDistance <= 0 ||
        !std::isfinite(radius) || radius <= 0)
        return false;
    if (needsSync()) sync();
    const float len = reachOf(s_->world, origin, maxDistance);
    btSphereShape sphere(radius);
    const btVector3 from = bt(origin), to = bt(origin + dir * len);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(a);
    Result r(s_->world, probe, from, to, layerMask, triggers);
    s_->world.convexSweepTest(&sphere, a, b, r);
    if (!r.hasHit()) return false;
    return report(colliderOf(r.m_hitCollisionObject, r.child), r.m_hitPointWorld, r.m_hitNormalWorld,
                  r.m_closestHitFraction * len, hit);
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    const glm::vec3 dir = safeNormalize(direction);
    if (needsSync()) sync();
    const bool withTriggers = hitsTriggers(triggers);
    // The same cast again while the world is unchanged is answered from the last one.
    QueryMemo& memo = s_->lastSweep;
    if (memo.same(s_->generation, origin, dir, radius, maxDistance, layerMask, withTriggers)) {
        if (memo.found) hit = memo.hit;
        return memo.found;
    }
    RaycastHit found;
    const bool any = castSphere<SweepResult>(origin, radius, dir, found, maxDistance, layerMask, withTriggers);
    memo = QueryMemo{s_->generation, origin, dir, radius, maxDistance, layerMask, withTriggers, any, found};
    if (any) hit = found;
    return any;
}

bool PhysicsWorld::sphereCastScenery(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                     RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    return castSphere<ScenerySweepResult>(origin, radius, direction, hit, maxDistance, layerMask, false);
}

bool PhysicsWorld::sweepBody(const RigidBody& rb, const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                             std::uint32_t layerMask) {
    const glm::vec3 path = to - from;
    const float len = glm::length(path);
    if (!finite(from) || !finite(to) || !(len > 0.0f)) return false;
    if (needsSync()) sync();
    const auto* b = static_cast<const BodyRec*>(rb.handle);
    if (!b || !b->alive || !b->body || b->parts.empty()) return false;

    // The pieces of the body's shape in its object's frame.
    std::vector<std::pair<const btConvexShape*, btTransform>> pieces;
    if (b->compound) {
        for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = b->compound->getChildShape(i);
            if (child->isConvex())
                pieces.emplace_back(static_cast<const btConvexShape*>(child), b->compound->getChildTransform(i));
        }
    } else if (b->body->getCollisionShape()->isConvex()) {
        pieces.emplace_back(static_cast<const btConvexShape*>(b->body->getCollisionShape()), b->offset);
    }
    const btQuaternion rot = bt(rb.object().worldRotation());
    bool any = false;
    float best = 1.0f;
    for (const auto& [shape, inObject] : pieces) {
        const btTransform a = btTransform(rot, bt(from)) * inObject, z = btTransform(rot, bt(to)) * inObject;
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(shape));
        probe.setWorldTransform(a);
        ScenerySweepResult r(s_->world, probe, a.getOrigin(), z.getOrigin(), layerMask, false);
        r.self = b;
        r.m_closestHitFraction = best;
        s_->world.convexSweepTest(shape, a, z, r);
        if (!r.hasHit() || r.m_closestHitFraction >= best) continue;
        if (!report(colliderOf(r.m_hitCollisionObject, r.child), r.m_hitPointWorld, r.m_hitNormalWorld,
                    r.m_closestHitFraction * len, hit))
            continue;
        best = r.m_closestHitFraction;
        any = true;
    }
    return any;
}

bool PhysicsWorld::bodyBounds(const RigidBody& rb, glm::vec3& min, glm::vec3& max) {
    if (needsSync()) sync();
    const auto* b = static_cast<const BodyRec*>(rb.handle);
    if (!b || !b->alive || !b->body || b->parts.empty()) return false;
    btVector3 lo, hi;
    b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), lo, hi);
    min = gl(lo);
    max = gl(hi);
    return true;
}

bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
             std::uint32_t layerMask, QueryTriggers triggers) {
    auto* w = scene.findSystem<PhysicsWorld>();
    return w && w->raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    auto* w = scene.findSystem<PhysicsWorld>();
    return w && w->sphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

bool sphereCastScenery(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                       float maxDistance, std::uint32_t layerMask) {
    auto* w = scene.findSystem<PhysicsWorld>();
    return w && w->sphereCastScenery(origin, radius, direction, hit, maxDistance, layerMask);
}

bool sweepBody(Scene& scene, const RigidBody& body, const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
               std::uint32_t layerMask) {
    auto* w = scene.findSystem<PhysicsWorld>();
    return w && w->sweepBody(body, from, to, hit, layerMask);
}

bool bodyBounds(Scene& scene, const RigidBody& body, glm::vec3& min, glm::vec3& max) {
    auto* w = scene.findSystem<PhysicsWorld>();
    return w && w->bodyBounds(body, min, max);
}

}  // namespace engine
