/*
 * Works in two stages: describe() reduces a collider and its scale to plain numbers, and
 * ShapeCache::get() builds a Bullet shape from those numbers alone. Scale is multiplied into the
 * sizes and points in the first stage, so the finished shapes need no scaling of their own. Bad
 * mesh data is caught in the first stage, and the second relies on that when it follows triangle
 * indices. The cache holds weak references only, so callers must keep the returned pointer for as
 * long as Bullet uses the shape.
 */
#include "engine/physics/shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/physics/primitives.h"

namespace engine::physics_detail {

namespace {

constexpr float kMinSize = 1e-3f;
constexpr float kDefaultMargin = 0.04f;

glm::vec3 absv(const glm::vec3& v) { return glm::abs(v); }

// A size of zero becomes 0.001 and a negative one counts by its magnitude, so no box, sphere or
// capsule radius collapses to nothing.
float positive(float v) { return std::max(std::abs(v), kMinSize); }

glm::vec3 positive(const glm::vec3& v) { return glm::max(glm::abs(v), glm::vec3(kMinSize)); }

// Appends to s.points, so s must arrive without points. The smallest half extent comes from the
// bounding box of the scaled points. The list must not be empty, or the bounds would stay at their
// inverted start values.
void hullFrom(ShapeDesc& s, const std::vector<glm::vec3>& pts, const glm::vec3& scale) {
    s.kind = ShapeDesc::Kind::Hull;
    s.points.reserve(pts.size());
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (auto& p : pts) {
        s.points.push_back(p * scale);
        lo = glm::min(lo, s.points.back());
        hi = glm::max(hi, s.points.back());
    }
    glm::vec3 half = (hi - lo) * 0.5f;
    s.smallestHalfExtent = std::min({half.x, half.y, half.z});
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

ShapeDesc describe(const Collider& c, const glm::vec3& scaleIn, bool forBody, std::string& error) {
    ShapeDesc s;
    const glm::vec3 scale = absv(scaleIn);
    switch (c.shape()) {
        case Collider::Shape::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            s.kind = ShapeDesc::Kind::Box;
            s.dims = positive(b.size * scale * 0.5f);
            s.smallestHalfExtent = std::min({s.dims.x, s.dims.y, s.dims.z});
            break;
        }
        case Collider::Shape::Sphere: {
            const auto& b = static_cast<const SphereCollider&>(c);
            s.kind = ShapeDesc::Kind::Sphere;
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2,
            // 3) gives 1.5.
            s.dims = glm::vec3(positive(b.radius * std::max({scale.x, scale.y, scale.z})), 0, 0);
            s.smallestHalfExtent = s.dims.x;
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& b = static_cast<const CapsuleCollider&>(c);
            s.kind = ShapeDesc::Kind::Capsule;
            float r = positive(b.radius * std::max(scale.x, scale.z));
            float h = std::abs(b.height * scale.y);
            // The collider's height includes both round caps, while Bullet wants only the straight
            // part between them. Radius 0.5 and height 2 leave 1; height 0.8 would leave less than
            // nothing, is held at 0 and gives a ball.
            s.dims = glm::vec3(r, std::max(0.0f, h - 2.0f * r), 0);
            s.smallestHalfExtent = r;
            break;
        }
        case Collider::Shape::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            if (m.points.empty()) {
                if (m.primitive == "cylinder") {
                    s.kind = ShapeDesc::Kind::Cylinder;
                    s.dims = positive(scale * 0.5f);
                    s.smallestHalfExtent = std::min({s.dims.x, s.dims.y});
                } else if (auto* pts = primitivePoints(m.primitive)) {
                    hullFrom(s, *pts, scale);
                } else {
                    // The kind is still None here, which is how the caller gets no shape along
                    // with the error.
                    error = m.primitive.empty() ? std::string("mesh collider has no points and no primitive")
                                                : "unknown primitive '" + m.primitive + "'";
                }
                break;
            }
            for (auto& p : m.points)
                if (!finite(p)) {
                    error = "mesh collider point is not a finite number";
                    return ShapeDesc{};
                }
            // Bullet's triangle mesh shape is for static geometry only, so a mesh on a body falls
            // through to the hull below, even when it is marked as not convex.
            if (!m.convex && !m.triangles.empty() && !forBody) {
                if (m.triangles.size() % 3 != 0) {
                    error = "mesh collider triangle list is not a multiple of 3";
                    return ShapeDesc{};
                }
                // Checked here because the cache uses these indices on the points without a test
                // of its own.
                for (int i : m.triangles)
                    if (i < 0 || static_cast<std::size_t>(i) >= m.points.size()) {
                        error = "mesh collider triangle index " + std::to_string(i) + " is out of range";
                        return ShapeDesc{};
                    }
                s.kind = ShapeDesc::Kind::Mesh;
                for (auto& p : m.points) s.points.push_back(p * scale);
                s.triangles = m.triangles;
                s.smallestHalfExtent = 0.0f;
                break;
            }
            if (m.points.size() < 4) {
                error = "mesh collider needs at least 4 points for a convex hull";
                break;
            }
            hullFrom(s, m.points, scale);
            break;
        }
    }
    return s;
}

std::shared_ptr<btCollisionShape> ShapeCache::get(const ShapeDesc& desc) {
    if (desc.kind == ShapeDesc::Kind::None) return nullptr;
    // The key is the raw bytes of everything that shapes the result, so sizes differing in the
    // last bit get separate shapes. The smallest half extent is left out because Bullet's shape
    // does not depend on it.
    std::string key(1, static_cast<char>(desc.kind));
    auto put = [&](const void* p, std::size_t n) { key.append(static_cast<const char*>(p), n); };
    put(&desc.dims, sizeof desc.dims);
    for (auto& p : desc.points) put(&p, sizeof p);
    key.push_back('|');
    for (int i : desc.triangles) put(&i, sizeof i);

    // An entry whose shape has died fails to lock; the shape is then built anew and replaces it.
    if (auto it = shapes_.find(key); it != shapes_.end())
        if (auto live = it->second.lock()) return live;

    std::shared_ptr<btCollisionShape> made;
    const auto& d = desc.dims;
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: {
            auto* box = new btBoxShape(btVector3(d.x, d.y, d.z));
            // Bullet keeps the margin inside the box; a tiny box needs a smaller one.
            float smallest = std::min({d.x, d.y, d.z});
            // The two rules meet at a half extent of 0.2, where a fifth is exactly the default
            // 0.04. A half extent of 0.05 gets a margin of 0.01.
            if (smallest < kDefaultMargin * 5.0f) box->setMargin(smallest * 0.2f);
            made.reset(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: made.reset(new btSphereShape(d.x)); break;
        case ShapeDesc::Kind::Capsule: made.reset(new btCapsuleShape(d.x, d.y)); break;
        case ShapeDesc::Kind::Cylinder: made.reset(new btCylinderShape(btVector3(d.x, d.y, d.z))); break;
        case ShapeDesc::Kind::Hull: {
            auto* hull = new btConvexHullShape();
            // Passing false puts off the bounding box update, which is then done once after the
            // last point instead of for each one.
            for (auto& p : desc.points) hull->addPoint(btVector3(p.x, p.y, p.z), false);
            hull->recalcLocalAabb();
            made.reset(hull);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            auto* mesh = new btTriangleMesh();
            for (std::size_t i = 0; i + 2 < desc.triangles.size(); i += 3) {
                auto v = [&](std::size_t k) {
                    const auto& p = desc.points[static_cast<std::size_t>(desc.triangles[i + k])];
                    return btVector3(p.x, p.y, p.z);
                };
                mesh->addTriangle(v(0), v(1), v(2));
            }
            auto* shape = new btBvhTriangleMeshShape(mesh, true);
            // Bullet's shape refers to the triangle data without owning it, so the deleter frees
            // both, the shape first.
            made = std::shared_ptr<btCollisionShape>(shape, [mesh](btCollisionShape* s) {
                delete s;
                delete mesh;
            });
            break;
        }
        case ShapeDesc::Kind::None: break;
    }
    // The sweep runs only when a shape is about to be added to a map of more than 256 entries.
    // Live entries stay, so the map can grow beyond that number.
    if (shapes_.size() > 256)  // forget shapes nobody uses any more
        for (auto it = shapes_.begin(); it != shapes_.end();) it = it->second.expired() ? shapes_.erase(it) : std::next(it);
    shapes_[key] = made;
    return made;
}

}  // namespace engine::physics_detail
