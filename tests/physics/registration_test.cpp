/*
 * Checks that the physics components register under the expected type and field names, and that
 * the built-in primitive shapes are centred in y and fit a unit box.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/primitives.h"

using namespace engine;

namespace {

TEST(PhysicsRegistration, EveryComponentWithItsFields) {
    ComponentRegistry r;
    registerPhysicsComponents(r);
    // Works as a minimum: a missing or renamed field fails, while an extra one passes unnoticed.
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"RigidBody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "detectCollisions", "freezeRotationX",
                       "freezeRotationY", "freezeRotationZ", "continuous", "neverSleep"}},
        {"BoxCollider", {"isTrigger", "center", "friction", "restitution", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height"}},
        {"MeshCollider", {"isTrigger", "primitive", "points", "triangles", "convex"}},
    };
    for (auto& [type, fields] : expected) {
        const ComponentType* t = r.find(type);
        // Must be an ASSERT, since the loop below dereferences t.
        ASSERT_NE(t, nullptr) << type;
        for (const char* f : fields) EXPECT_NE(t->field(f), nullptr) << type << "." << f;
    }
    EXPECT_EQ(r.find("MeshCollider")->field("points")->element, FieldKind::Vec3);
}

TEST(PhysicsRegistration, BuiltInShapesFitAUnitBoxAndTouchItsSides) {
    for (const std::string& name : primitiveNames()) {
        const auto* pts = primitivePoints(name);
        ASSERT_NE(pts, nullptr) << name;
        // Starts inverted, so the first point replaces both bounds.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto& p : *pts) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The larger of |lo| and |hi| is the farthest reach from the origin: -0.5 and 0.3 give
        // 0.5.
        EXPECT_LE(glm::max(glm::abs(lo), glm::abs(hi)).x, 0.5f + 1e-5f) << name;
        EXPECT_LE(glm::max(glm::abs(lo), glm::abs(hi)).y, 0.5f + 1e-5f) << name;
        EXPECT_LE(glm::max(glm::abs(lo), glm::abs(hi)).z, 0.5f + 1e-5f) << name;
        // Only the wider of x and z has to span the full unit; height is free, so a flat shape
        // passes.
        EXPECT_NEAR(std::max(hi.x - lo.x, hi.z - lo.z), 1.0f, 1e-4f) << name;
        EXPECT_NEAR(hi.y, -lo.y, 1e-5f) << name;  // centred
    }
    // An unknown name yields null rather than a fallback shape.
    EXPECT_EQ(primitivePoints("cube"), nullptr);
}

}  // namespace
