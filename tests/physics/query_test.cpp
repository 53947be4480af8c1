#include "tests/physics/physics_fixture.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

TEST_F(PhysicsTest, RayStopsAtTheFirstObstacleAndPassesTheIgnoredLayer) {
    make("far", {0, 0, 10}).add<BoxCollider>();
    auto& near = make("near", {0, 0, 5});
    near.add<BoxCollider>();
    auto& ghost = make("ghost", {0, 0, 2});
    ghost.add<BoxCollider>();
    ghost.setLayer(kIgnoreRaycastLayer);

    RaycastHit hit;
    ASSERT_TRUE(raycast(*scene, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->object(), &near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // With every layer in the mask the ghost stops it; a short ray reaches nothing.
    ASSERT_TRUE(raycast(*scene, {0, 0, 0}, {0, 0, 1}, hit, kInfinity, kAllLayers));
    EXPECT_EQ(&hit.collider->object(), &ghost);
    EXPECT_FALSE(raycast(*scene, {0, 0, 0}, {0, 0, 1}, hit, 4.0f));
    // Moving the near box away is seen by the next query, without a step in between.
    near.setWorldPosition({5, 0, 5});
    ASSERT_TRUE(raycast(*scene, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->object().name(), "far");
}

TEST_F(PhysicsTest, UnlimitedRayReachesFarScenery) {
    make("distant", {0, 0, 3000}).add<BoxCollider>().size = {50, 50, 1};
    RaycastHit hit;
    ASSERT_TRUE(raycast(*scene, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2999.5f, 0.01f);
    EXPECT_FALSE(raycast(*scene, {0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(raycast(*scene, {0, 0, 0}, {0, 0, 0}, hit));  // no direction
}

TEST_F(PhysicsTest, TriggersAndQueriesFollowTheProjectSetting) {
    auto& zone = make("zone", {0, 0, 3});
    auto& b = zone.add<BoxCollider>();
    b.isTrigger = true;
    make("wall", {0, 0, 6}).add<BoxCollider>();
    RaycastHit hit;
    struct Case {
        bool setting;
        QueryTriggers q;
        const char* expected;
    };
    for (const Case& c : {Case{false, QueryTriggers::UseGlobal, "wall"}, Case{true, QueryTriggers::UseGlobal, "zone"},
                          Case{true, QueryTriggers::Ignore, "wall"}, Case{false, QueryTriggers::Collide, "zone"}}) {
        physicsSettings().queriesHitTriggers = c.setting;
        ASSERT_TRUE(raycast(*scene, {0, 0, 0}, {0, 0, 1}, hit, kInfinity, kDefaultRaycastLayers, c.q));
        EXPECT_EQ(hit.collider->object().name(), c.expected) << c.setting << " " << static_cast<int>(c.q);
        ASSERT_TRUE(sphereCast(*scene, {0, 0, 0}, 0.2f, {0, 0, 1}, hit, 20.0f, kDefaultRaycastLayers, c.q));
        EXPECT_EQ(hit.collider->object().name(), c.expected);
    }
}

TEST_F(PhysicsTest, UpwardSphereCastFindsALowCeilingButNotAHighOne) {
    // A character's headroom probe: from just above its feet, the length of its standing height.
    floor();
    auto& player = make("player", {0, 0, 0});
    auto& cap = player.add<CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 1.8f;
    cap.center = {0, 0.9f, 0};
    player.add<RigidBody>().freezeRotation(true, true, true);
    auto& ceiling = make("ceiling", {0, 1.5f, 0});
    ceiling.add<BoxCollider>().size = {4, 0.2f, 4};
    steps(2);

    const float r = cap.radius * 0.5f;
    const glm::vec3 from = player.worldPosition() + glm::vec3(0, r, 0);
    RaycastHit hit;
    ASSERT_TRUE(sphereCast(*scene, from, r, {0, 1, 0}, hit, 1.8f - r, kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->object().name(), "ceiling");  // not its own capsule
    EXPECT_NEAR(hit.distance, 1.4f - r - from.y, 0.01f);

    ceiling.setWorldPosition({0, 2.5f, 0});
    EXPECT_FALSE(sphereCast(*scene, from, r, {0, 1, 0}, hit, 1.8f - r, kAllLayers, QueryTriggers::Ignore));
}

TEST_F(PhysicsTest, GroundRayFromInsideTheCharacterFindsTheFloor) {
    auto& ground = floor();
    auto& player = make("player", {0, 0, 0});
    auto& cap = player.add<CapsuleCollider>();
    cap.center = {0, 1, 0};
    player.add<RigidBody>().freezeRotation(true, true, true);
    steps(10);
    RaycastHit hit;
    ASSERT_TRUE(raycast(*scene, player.worldPosition() + glm::vec3(0, 0.1f, 0), {0, -1, 0}, hit, 0.2f));
    EXPECT_EQ(hit.collider, &ground);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, RayNamesTheChildColliderOfACompoundBody) {
    auto& body = make("body", {0, 0, 0});
    body.add<RigidBody>().useGravity = false;
    std::vector<Collider*> parts;
    for (float x : {-2.0f, 2.0f}) {
        auto& c = scene->createObject(x < 0 ? "left" : "right", &body);
        c.setLocalPosition({x, 0, 0});
        parts.push_back(&c.add<SphereCollider>());
    }
    RaycastHit hit;
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(raycast(*scene, {i == 0 ? -2.0f : 2.0f, 5, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, parts[i]);
        EXPECT_EQ(hit.collider->attachedBody(), body.find<RigidBody>());
    }
}

// A query repeated with the same arguments is answered from the last one while the world
// stays as it was; each change below must be seen by the very next query.
TEST_F(PhysicsTest, RepeatedQueriesSeeEveryChangeInBetween) {
    struct Case {
        const char* what;
        std::function<void(PhysicsTest&, Object& target)> change;
        float distance;  // of the ray after the change; 0: no hit
    };
    const Case cases[] = {
        {"moved", [](PhysicsTest&, Object& t) { t.setWorldPosition({0, 0, 7}); }, 6.5f},
        {"resized", [](PhysicsTest&, Object& t) { t.find<BoxCollider>()->setSize(glm::vec3(3.0f)); }, 3.5f},
        {"deactivated", [](PhysicsTest&, Object& t) { t.setActive(false); }, 0.0f},
        {"parent moved", [](PhysicsTest& f, Object& t) {
             auto& p = f.make("holder", {0, 0, 0});
             t.setParent(&p);
             p.setWorldPosition({0, 0, 1});
         }, 5.5f},
        {"new collider in front", [](PhysicsTest& f, Object&) { f.make("front", {0, 0, 2}).add<BoxCollider>(); }, 1.5f},
        {"stepped as a falling body", [](PhysicsTest& f, Object& t) {
             t.add<RigidBody>();
             f.steps(30);
         }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& target = make(std::string("target ") + c.what, {0, 0, 5});
        target.add<BoxCollider>();
        steps(1);
        RaycastHit ray, sweep;
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(raycast(*scene, {0, 0, 0}, {0, 0, 1}, ray, 10.0f));
            EXPECT_NEAR(ray.distance, 4.5f, 1e-3f);
            ASSERT_TRUE(sphereCast(*scene, {0, 0, 0}, 0.25f, {0, 0, 1}, sweep, 10.0f));
            EXPECT_NEAR(sweep.distance, 4.25f, 1e-3f);
        }
        c.change(*this, target);
        const bool rayHit = raycast(*scene, {0, 0, 0}, {0, 0, 1}, ray, 10.0f);
        const bool sweepHit = sphereCast(*scene, {0, 0, 0}, 0.25f, {0, 0, 1}, sweep, 10.0f);
        if (c.distance == 0.0f) {
            EXPECT_FALSE(rayHit);
            EXPECT_FALSE(sweepHit);
        } else {
            ASSERT_TRUE(rayHit);
            ASSERT_TRUE(sweepHit);
            EXPECT_NEAR(ray.distance, c.distance, 1e-3f);
            EXPECT_NEAR(sweep.distance, c.distance - 0.25f, 1e-3f);
        }
        for (const auto& o : scene->objects()) scene->destroy(*o);
        steps(1);
    }
}

// Rays and sphere casts ignore a collider whose shape contains their start, and only that one:
// starts just inside and just outside each kind of shape (a capsule's rounded cap included),
// the cast aimed at the shape's centre.
TEST_F(PhysicsTest, CastsFromInsideAShapeIgnoreItAndFromOutsideHitIt) {
    struct Case {
        const char* shape;
        glm::vec3 start;
        bool inside;
    };
    const Case cases[] = {
        {"sphere", {0.4f, 0, 0}, true},        {"sphere", {0.4f, 0.4f, 0}, false},
        {"capsule", {0.3f, 0.4f, 0}, true},    {"capsule", {0.45f, 0.6f, 0}, true},
        {"capsule", {0.45f, 0.9f, 0}, false},  {"capsule", {0, 1.2f, 0}, false},
        {"box", {0.4f, 0.4f, -0.4f}, true},    {"box", {0.6f, 0, 0}, false},
        {"hull", {0, 0.1f, 0}, true},          {"hull", {0.8f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + (c.inside ? " inside" : " outside"));
        auto& o = make(c.shape, {0, 0, 0});
        const std::string kind = c.shape;
        if (kind == "sphere") o.add<SphereCollider>().radius = 0.5f;
        else if (kind == "capsule") o.add<CapsuleCollider>();  // radius 0.5, height 2
        else if (kind == "box") o.add<BoxCollider>();
        else o.add<MeshCollider>().primitive = "cylinder";  // radius 0.5, height 1
        if (c.start.y > 0.8f || c.start.x > 0.5f) o.add<RigidBody>().useGravity = false;  // bodies too
        steps(1);
        const glm::vec3 at = o.worldPosition() + c.start;
        const glm::vec3 toCentre = o.worldPosition() - at;
        RaycastHit hit;
        EXPECT_EQ(raycast(*scene, at, toCentre, hit, 5.0f), !c.inside);
        EXPECT_EQ(sphereCast(*scene, at, 0.05f, toCentre, hit, 5.0f), !c.inside);
        scene->destroy(o);
        steps(1);
    }
}

// A body sweep probes with the body's own shape, whatever it is: a flat box far wider than it
// is deep, or a long one, is judged by its real extent and never by a sphere of its half width.
TEST_F(PhysicsTest, BodySweepUsesTheBodysOwnShapeNotASphere) {
    struct Case {
        const char* what;
        glm::vec3 size;  // of the swept box
        glm::vec3 to;    // where its origin goes, from the origin; the wall's face is at z = 1
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {"a wide flat box toward the wall stops short of it", {3, 0.5f, 0.5f}, {0, 0, 2}, true, 0.75f},
        {"a long box already through the wall slides along it", {0.5f, 0.5f, 3}, {2, 0, 0}, false, 0},
    };
    auto& wall = make("wall", {0, 0, 1.5f});
    wall.add<BoxCollider>().size = {20, 4, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigidBody& body = box("item", {0, 0, 0}, c.size);
        body.useGravity = false;
        steps(1);
        RaycastHit hit;
        const glm::vec3 from = body.object().worldPosition();
        EXPECT_EQ(sweepBody(*scene, body, from, from + c.to, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        }
        scene->destroy(body.object());
        steps(1);
    }
}

}  // namespace
