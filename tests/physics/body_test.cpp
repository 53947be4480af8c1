/*
 * Tests rigid bodies and colliders in a stepped Bullet world: rest heights per shape, moves by
 * code, gravity, forces, parenting, kinematic bodies and changes at run time. Objects are set up
 * through the fixture, steps(n) advances the world by n steps of 0.02 s, and results are read back
 * from the object's transform, the body's velocity or a ray cast. Expected values follow from that
 * step length, so changing it would break many of the numbers.
 */
#include "tests/physics/physics_fixture.h"

#include <btBulletDynamicsCommon.h>

using namespace engine;
using phystest::PhysicsTest;

namespace {

// One shape for the rest test. restY is the height of the object's origin and not of its lowest
// point: a unit box rests at 0.5, while a capsule whose centre is raised by 1 rests with its
// origin on the floor, at 0. The name becomes part of the test name, so it must be unique and made
// of letters, digits or underscores.
struct RestCase {
    const char* name;
    std::function<void(Object&)> build;
    float restY;  // object height once at rest on a floor whose top is y = 0
};

class RestHeight : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestHeight, DroppedBodyComesToRestOnTheFloor) {
    floor();
    auto& o = make("shape", {0, 3, 0});
    GetParam().build(o);
    auto& rb = o.add<RigidBody>();
    // 200 steps are 4 s. The fall from y = 3 takes well under one second, and the rest is time to
    // settle.
    steps(200);
    EXPECT_NEAR(o.worldPosition().y, GetParam().restY, 0.02f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
}

// Convex hulls carry Bullet's 0.04 margin outside their points; boxes, spheres, capsules and
// cylinders keep it inside.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestHeight,
    ::testing::Values(
        RestCase{"box", [](Object& o) { o.add<BoxCollider>(); }, 0.5f},
        RestCase{"scaledBox", [](Object& o) { o.add<BoxCollider>(); o.setLocalScale(glm::vec3(2.0f)); }, 1.0f},
        RestCase{"sphere", [](Object& o) { o.add<SphereCollider>().radius = 0.25f; }, 0.25f},
        RestCase{"capsule", [](Object& o) { o.add<CapsuleCollider>(); }, 1.0f},
        RestCase{"capsuleWithCentre", [](Object& o) { o.add<CapsuleCollider>().center = {0, 1, 0}; }, 0.0f},
        RestCase{"cylinder", [](Object& o) { o.add<MeshCollider>().primitive = "cylinder"; }, 0.5f},
        RestCase{"torus", [](Object& o) { o.add<MeshCollider>().primitive = "torus"; }, 0.15f + 0.04f},
        RestCase{"star", [](Object& o) { o.add<MeshCollider>().primitive = "star"; }, 0.15f + 0.04f},
        RestCase{"triangle", [](Object& o) { o.add<MeshCollider>().primitive = "triangle"; }, 0.15f + 0.04f},
        RestCase{"childColliders",
                 [](Object& o) {
                     // Two unit boxes side by side on child objects: one compound body.
                     for (float x : {-0.5f, 0.5f}) {
                         // The RigidBody is added to the parent afterwards, so this case also
                         // shows that a body gathers the colliders of its children.
                         auto& c = o.scene().createObject("part", &o);
                         c.setLocalPosition({x, 0, 0});
                         c.add<BoxCollider>();
                     }
                 },
                 0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, WorldPositionMoveKeepsVelocityAndRotation) {
    auto& rb = sphere("ball", {0, 5, 0});
    rb.useGravity = false;
    rb.setVelocity({2, 0, 0});
    Object& o = rb.object();
    o.setWorldRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    steps(5);
    const glm::quat rot = o.worldRotation();
    o.setWorldPosition({10, 1, 10});
    // After a single step the body is at the new place plus one step of its old velocity: 10 + 2 *
    // 0.02 = 10.04. A move that cleared the velocity would leave it at 10.
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(o.worldPosition().x, 10.0f + 2.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(o.worldPosition().y, 1.0f, 1e-4f);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(o.worldRotation(), rot)), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, GravitySwitch) {
    auto& rb = box("b", {0, 5, 0});
    rb.useGravity = false;
    steps(50);
    EXPECT_FLOAT_EQ(rb.object().worldPosition().y, 5.0f);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));

    rb.useGravity = true;  // written directly, as gameplay does
    steps(10);
    EXPECT_LT(rb.object().worldPosition().y, 4.9f);
    // Ten steps are 0.2 s, so the speed is about 9.81 * 0.2 = 1.96 downwards.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 0.05f);

    physicsSettings().gravity = {0, 0, 0};
    // Without gravity the body must neither speed up nor stop: it keeps the speed it has fallen
    // with.
    const float vy = rb.velocity().y;
    steps(5);
    EXPECT_NEAR(rb.velocity().y, vy, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationStaysFrozenUnderCollisionTorque) {
    // A box dropped on its edge tips over unless its rotation is frozen.
    floor();
    const glm::quat tilted = glm::angleAxis(0.6f, glm::vec3(0, 0, 1));
    for (bool frozen : {false, true}) {
        auto& rb = box(frozen ? "frozen" : "free", {frozen ? 5.0f : -5.0f, 1.5f, 0});
        rb.object().setWorldRotation(tilted);
        rb.freezeRotation(frozen, frozen, frozen);
    }
    steps(150);
    // The absolute dot product of two unit quaternions is the cosine of half the angle between
    // them. A box that settles flat from 0.6 rad gives cos(0.3), about 0.955, which is below 0.99;
    // a frozen one stays at 1.
    const float freeTurn = std::abs(glm::dot(scene->findPath("free")->worldRotation(), tilted));
    const float frozenTurn = std::abs(glm::dot(scene->findPath("frozen")->worldRotation(), tilted));
    EXPECT_LT(freeTurn, 0.99f);
    EXPECT_NEAR(frozenTurn, 1.0f, 1e-6f);
}

TEST_F(PhysicsTest, CapsuleSizeChangedAtRunTimeChangesCollisions) {
    floor();
    auto& o = make("character", {0, 1.0f, 0});
    auto& cap = o.add<CapsuleCollider>();
    cap.height = 2.0f;
    // Half the height of 2 equals the centre's offset of 1, which puts the feet at the object's
    // origin.
    cap.center = {0, 1, 0};
    auto& rb = o.add<RigidBody>();
    rb.freezeRotation(true, true, true);
    steps(50);
    EXPECT_NEAR(o.worldPosition().y, 0.0f, 0.02f);

    // Halving the height and the centre keeps the feet on the floor; a ray at the old head
    // height passes over it.
    cap.setHeight(1.0f);
    cap.setCenter({0, 0.5f, 0});
    RaycastHit hit;
    // No step runs between the resize and these rays, so queries have to see the new size at once.
    // The capsule now reaches from 0 to 1: the ray at 1.5 passes over it and the one at 0.7 hits.
    EXPECT_FALSE(raycast(*scene, {-3, 1.5f, 0}, {1, 0, 0}, hit, 6.0f));
    EXPECT_TRUE(raycast(*scene, {-3, 0.7f, 0}, {1, 0, 0}, hit, 6.0f));
    steps(50);
    EXPECT_NEAR(o.worldPosition().y, 0.0f, 0.02f);

    // Moving the centre up alone lets the body fall by that much.
    cap.setCenter({0, 0.9f, 0});
    // The lowest point is now 0.9 - 0.5 = 0.4 above the origin, so the origin comes to rest at
    // -0.4.
    steps(60);
    EXPECT_NEAR(o.worldPosition().y, -0.4f, 0.02f);
}

// Setting a size the capsule already has changes nothing; a real change gives the same Bullet
// body the new shape (it keeps its place in the world and its velocity) instead of a new body.
TEST_F(PhysicsTest, CapsuleResizedInPlaceAndOnlyWhenTheSizeChanges) {
    floor();
    auto& o = make("character", {0, 0, 0});
    auto& cap = o.add<CapsuleCollider>();
    cap.center = {0, 1, 0};
    auto& rb = o.add<RigidBody>();
    rb.freezeRotation(true, true, true);
    rb.neverSleep = true;
    box("crate", {3, 0.5f, 0});
    steps(20);
    // Collects the addresses of Bullet's collision objects in world order. Comparing two such
    // lists finds a body that was replaced, and also one that was taken out and put back at
    // another place.
    auto objects = [&] {
        std::vector<const btCollisionObject*> v;
        const auto& a = scene->system<PhysicsWorld>().bullet().getCollisionObjectArray();
        for (int i = 0; i < a.size(); ++i) v.push_back(a[i]);
        return v;
    };
    const auto before = objects();
    // The version must stay the same through ten rounds of setting equal values; it shows whether
    // a setter took the call as a change.
    const auto version = cap.version;
    for (int i = 0; i < 10; ++i) {
        cap.setHeight(cap.height);
        cap.setCenter(cap.center);
        steps(1);
    }
    EXPECT_EQ(cap.version, version);

    rb.setVelocity({1, 0, 0});
    cap.setHeight(1.0f);
    cap.setCenter({0, 0.5f, 0});
    steps(1);
    EXPECT_EQ(objects(), before);
    // The wide tolerance leaves room for what contact with the floor does to the speed during the
    // step.
    EXPECT_NEAR(rb.velocity().x, 1.0f, 0.1f);
    RaycastHit hit;
    // The rays start relative to the object, because it has been sliding along x.
    EXPECT_FALSE(raycast(*scene, o.worldPosition() + glm::vec3(-3, 1.5f, 0), {1, 0, 0}, hit, 6.0f));
    EXPECT_TRUE(raycast(*scene, o.worldPosition() + glm::vec3(-3, 0.7f, 0), {1, 0, 0}, hit, 6.0f));
}

TEST_F(PhysicsTest, ForcesActOverOneStepImpulsesAtOnce) {
    auto& rb = box("b", {0, 5, 0});
    rb.mass = 2.0f;
    rb.useGravity = false;
    steps(1);
    rb.addForce({10, 0, 0});  // 5 m/s^2 for one step of 0.02 s
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-5f);
    // A force lasts for one step only; if it stayed, the speed would go on rising by 0.1 with each
    // step.
    steps(3);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-5f);
    // Impulses are divided by the mass, 4 / 2 = 2, and a VelocityChange is not, so 3 stays 3. Both
    // are read back without a step in between.
    rb.addForce({0, 4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-5f);
    rb.addForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.velocity().z, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, HeldBodyFollowsItsCarryParentAndSnaps) {
    floor();
    auto& carrier = make("carrier", {0, 1, 0});
    auto& guide = make("guide", {0, 1.5f, 1}, &carrier);
    auto& rb = box("item", {3, 0.5f, 0}, glm::vec3(0.5f));
    steps(20);
    // Take it: gravity off, parented under the carrier, snapped to the guide every frame.
    rb.useGravity = false;
    rb.isKinematic = false;
    rb.object().setParent(&carrier);
    for (int i = 0; i < 30; ++i) {
        carrier.setWorldPosition(carrier.worldPosition() + glm::vec3(0.05f, 0, 0));
        // The snap comes before the step, and the check allows 0.01 m of drift after it. A move
        // keeps the velocity, so with gravity on the item would gather speed between snaps and sag
        // about 0.004 m in the first step and 0.012 m by the third.
        rb.object().setWorldPosition(guide.worldPosition());
        steps(1);
        EXPECT_NEAR(glm::length(rb.object().worldPosition() - guide.worldPosition()), 0.0f, 0.01f) << i;
    }
    EXPECT_EQ(rb.object().parent(), &carrier);
    // Let go: back at the top level with gravity on, it falls to the floor.
    rb.object().setParent(nullptr);
    rb.useGravity = true;
    steps(100);
    EXPECT_NEAR(rb.object().worldPosition().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, BodyUnderAMovingParentTravelsWithIt) {
    auto& ledge = make("ledge", {0, 0, 0});
    auto& rb = sphere("rider", {0, 2, 0});
    rb.useGravity = false;
    rb.object().setParent(&ledge);
    steps(2);
    // Only the parent is moved. If the physics step wrote the body's old world position back, the
    // rider would stay at x = 0 with a local x of -1.
    ledge.setWorldPosition({1, 0, 0});
    steps(1);
    EXPECT_NEAR(rb.object().worldPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb.object().localPosition().x, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicPlatformMovedByCodeLiftsADynamicBody) {
    auto& platform = box("platform", {0, 0, 0}, {4, 0.2f, 4});
    platform.isKinematic = true;
    auto& crate = box("crate", {0, 0.6f, 0});
    steps(20);
    const float start = crate.object().worldPosition().y;
    for (int i = 0; i < 100; ++i) {
        // Each step raises the platform by 0.01 m, a speed of 0.5 m/s, so the crate is carried by
        // contact and not hit by one large jump. After 100 steps both have risen by 1 m.
        platform.object().setWorldPosition({0, 0.01f * static_cast<float>(i + 1), 0});
        steps(1);
    }
    EXPECT_NEAR(platform.object().worldPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(crate.object().worldPosition().y - start, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, ContinuousCollisionStopsAFastSmallBodyAtAThinFloor) {
    auto& thin = make("thin", {0, 0, 0});
    thin.add<BoxCollider>().size = {10, 0.05f, 10};
    for (bool ccd : {false, true}) {
        auto& rb = sphere(ccd ? "ccd" : "plain", {ccd ? 2.0f : -2.0f, 3, 0}, 0.1f);
        rb.continuous = ccd;
        // At 150 m/s a body covers 3 m in one step, while the floor is only 0.05 m thick, so
        // without continuous collision it can get to the other side between two checks. The two
        // spheres are 4 m apart and do not touch.
        rb.setVelocity({0, -150, 0});
    }
    steps(10);
    EXPECT_LT(scene->findPath("plain")->worldPosition().y, -1.0f);
    EXPECT_GT(scene->findPath("ccd")->worldPosition().y, -0.05f);
}

TEST_F(PhysicsTest, BadMeshColliderLogsOnceAndCollidesWithNothing) {
    floor();
    auto& o = make("broken", {0, 2, 0});
    o.add<MeshCollider>().primitive = "dodecahedron";
    auto& rb = o.add<RigidBody>();
    steps(60);
    EXPECT_LT(o.worldPosition().y, -1.0f);  // falls through: nothing to collide with
    int errors = 0;
    // The body takes 60 steps with the bad shape, so an error logged at each attempt to build it
    // would be counted many times; exactly one is expected.
    for (auto& l : rt.log().captured())
        if (l.level == LogLevel::Error && l.text.find("dodecahedron") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    (void)rb;
}

TEST_F(PhysicsTest, DisabledBodyLeavesItsCollidersAsStaticScenery) {
    floor();
    auto& rb = box("b", {0, 3, 0});
    steps(5);
    // The box is still in the air after 0.1 s. Disabling its body must hold it there while its
    // collider can still be hit.
    rb.setEnabled(false);
    const float y = rb.object().worldPosition().y;
    steps(20);
    EXPECT_FLOAT_EQ(rb.object().worldPosition().y, y);
    RaycastHit hit;
    ASSERT_TRUE(raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit));
    // The ray comes from above and meets the box before the floor, so a hit on the floor would
    // mean that the collider had gone with the body.
    EXPECT_EQ(&hit.collider->object(), &rb.object());
    rb.setEnabled(true);
    steps(100);
    EXPECT_NEAR(rb.object().worldPosition().y, 0.5f, 0.02f);
}

}  // namespace
