/*
 * Checks when triggers report colliders entering and leaving, and in what order. The tests build a
 * small scene with the fixture's helpers, advance it with steps(), and compare the log of "+name"
 * and "-name" entries, so a missing, repeated or reordered event fails. Several also check
 * occupantCount() or occupants(), which must agree with the events seen so far. Positions and
 * sizes are chosen so that the overlap under test follows from simple arithmetic; changing one
 * means working out the others again.
 */
#include "tests/physics/physics_fixture.h"

using namespace engine;
using phystest::PhysicsTest;
using phystest::TriggerLog;
using Events = std::vector<std::string>;

namespace {

TEST_F(PhysicsTest, BodyFallingThroughATriggerEntersAndLeavesOnce) {
    auto& pad = trigger("pad", {0, 0, 0});
    auto& rb = sphere("ball", {0, 3, 0}, 0.25f);
    // The pad's top is at y = 1 and the ball's radius is 0.25, so its centre must drop from 3 to
    // 1.25 before they touch. Ten steps are too few for that.
    steps(10);
    EXPECT_TRUE(pad.events.empty());
    steps(60);
    EXPECT_EQ(pad.events, (Events{"+ball", "-ball"}));
    EXPECT_EQ(colliderOf(pad).occupantCount(), 0);
    (void)rb;
}

TEST_F(PhysicsTest, BodyThatStaysInsideIsCountedAndNotEnteredAgain) {
    // The floor's top coincides with the pad's bottom, so a resting ball has its centre at y =
    // -0.75, well inside the pad.
    floor(-1.0f);
    auto& pad = trigger("pad", {0, 0, 0});
    sphere("a", {0, 2, 0}, 0.25f);
    // Starts higher than a, which fixes the order of the two enter events.
    sphere("b", {0.5f, 3, 0}, 0.25f);
    steps(200);  // both come to rest on the floor inside the pad and fall asleep
    EXPECT_EQ(pad.events, (Events{"+a", "+b"}));
    EXPECT_EQ(colliderOf(pad).occupantCount(), 2);
    // Sleeping must not be taken for leaving, so the count above has to hold while the body is at
    // rest.
    EXPECT_TRUE(scene->findPath("a")->find<RigidBody>()->isSleeping());
    auto inside = colliderOf(pad).occupants();
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0]->object().name(), "a");
}

TEST_F(PhysicsTest, EnterAndLeaveWithinOneFrameOfSeveralSteps) {
    auto& gate = trigger("gate", {0, 0, 0}, {0.5f, 4, 4});
    auto& rb = sphere("dart", {-1.0f, 0, 0}, 0.1f);
    rb.useGravity = false;
    // At 0.02 s a step the dart moves 0.5, so its centre goes -1, -0.5, 0, 0.5. It overlaps only
    // between -0.35 and 0.35, which means after the second step alone. Comparing overlaps once per
    // frame would miss it, as the frame ends with the dart near 1.5.
    rb.setVelocity({25, 0, 0});  // crosses the gate in about two steps
    rt.frame(0.1f);              // five physics steps
    EXPECT_EQ(rt.lastPhysicsSteps(), 5);
    EXPECT_EQ(gate.events, (Events{"+dart", "-dart"}));
}

TEST_F(PhysicsTest, DeactivatedOrDestroyedColliderLeavesAtOnce) {
    floor(-1.0f);
    auto& pad = trigger("pad", {0, 0, 0});
    auto& a = box("a", {-0.5f, 0, 0}, glm::vec3(0.4f));
    auto& b = box("b", {0.5f, 0, 0}, glm::vec3(0.4f));
    steps(5);
    ASSERT_EQ(pad.events, (Events{"+a", "+b"}));

    a.object().setActive(false);
    EXPECT_EQ(pad.events.back(), "-a");  // before any further step
    EXPECT_EQ(colliderOf(pad).occupantCount(), 1);
    steps(5);
    // Coming back counts as a fresh entry, even though the box never moved out of the pad.
    a.object().setActive(true);
    steps(2);
    EXPECT_EQ(pad.events.back(), "+a");

    scene->destroy(b.object());
    steps(1);  // destroyed at the end of the frame, leaving as it goes
    EXPECT_EQ(pad.events, (Events{"+a", "+b", "-a", "+a", "-b"}));
    steps(5);
    // The leave sent on destruction must not be repeated by later steps.
    EXPECT_EQ(pad.events.size(), 5u);
}

TEST_F(PhysicsTest, TriggerTurnedSolidLetsItsOccupantsLeave) {
    floor(-1.0f);
    auto& pad = trigger("pad", {0, 0, 0});
    auto& a = box("a", {0, 0, 0}, glm::vec3(0.4f));
    a.useGravity = false;
    steps(3);
    ASSERT_EQ(pad.events, (Events{"+a"}));
    auto& padCollider = colliderOf(pad);
    // The flag is a plain field, so markDirty() has to follow the write for the change to be
    // picked up.
    padCollider.isTrigger = false;
    padCollider.markDirty();
    steps(1);
    EXPECT_EQ(pad.events, (Events{"+a", "-a"}));
    EXPECT_EQ(padCollider.occupantCount(), 0);
    // Its former occupant may go away without leaving anything stale behind.
    scene->destroy(a.object());
    // Lets the deferred destruction finish before the pad becomes a trigger again.
    steps(2);
    padCollider.isTrigger = true;
    padCollider.markDirty();
    steps(2);
    EXPECT_EQ(padCollider.occupantCount(), 0);
    EXPECT_EQ(pad.events.size(), 2u);
}

TEST_F(PhysicsTest, TriggersSeeBodiesButNotStaticsOrOtherTriggers) {
    auto& pad = trigger("pad", {0, 0, 0});
    trigger("overlapping", {0.5f, 0, 0});
    make("wall", {0, 0, 0}).add<BoxCollider>();
    // Has a RigidBody, so it is reported although kinematic; the wall has a collider but no body
    // and is not.
    auto& platform = box("platform", {0.3f, 0, 0}, glm::vec3(0.5f));
    platform.isKinematic = true;
    auto& body = sphere("ball", {-0.3f, 0, 0}, 0.2f);
    body.useGravity = false;
    steps(3);
    EXPECT_EQ(pad.events, (Events{"+platform", "+ball"}));
}

TEST_F(PhysicsTest, BoundingBoxesThatTouchAreNotAnOverlap) {
    // A sphere near the trigger's corner: the boxes around them overlap, the shapes do not.
    auto& pad = trigger("pad", {0, 0, 0}, glm::vec3(2.0f));
    // The ball's bounding box starts at 0.9 and overlaps the pad, which ends at 1. The gap to the
    // corner is 0.4 in x and in y, about 0.57 in all, more than the radius of 0.5.
    auto& rb = sphere("ball", {1.4f, 1.4f, 0}, 0.5f);
    rb.useGravity = false;
    steps(3);
    EXPECT_TRUE(pad.events.empty());
    rb.object().setWorldPosition({1.2f, 1.2f, 0});  // 0.28 from the corner: inside
    steps(1);
    EXPECT_EQ(pad.events, (Events{"+ball"}));
}

TEST_F(PhysicsTest, LayerTableDecidesWhatATriggerSees) {
    // Changes global settings; the fixture restores the defaults around each test, so this does
    // not reach the next one.
    physicsSettings().setLayerCollision(8, 9, false);
    auto& pad = trigger("pad", {0, 0, 0});
    pad.object().setLayer(8);
    auto& a = sphere("seen", {0, 0, 0}, 0.2f);
    auto& b = sphere("unseen", {0.3f, 0, 0}, 0.2f);
    b.object().setLayer(9);
    a.useGravity = b.useGravity = false;
    steps(2);
    EXPECT_EQ(pad.events, (Events{"+seen"}));
}

TEST_F(PhysicsTest, TriggerOnABodySeesOthersButNotItsOwnBody) {
    auto& carrier = sphere("carrier", {0, 0, 0}, 0.3f);
    carrier.useGravity = false;
    auto& zone = scene->createObject("zone", &carrier.object());
    auto& zc = zone.add<SphereCollider>();
    // Wide enough to enclose the carrier's own sphere, which must still go unreported.
    zc.radius = 1.0f;
    zc.isTrigger = true;
    auto& log = zone.add<TriggerLog>();
    auto& other = sphere("other", {3, 0, 0}, 0.2f);
    other.useGravity = false;
    steps(2);
    EXPECT_TRUE(log.events.empty());
    carrier.setVelocity({5, 0, 0});  // the trigger rides along and reaches the other
    // The zone touches the other ball once the centres are 1.2 apart, after 1.8 of travel or about
    // 18 steps at 0.1 each. By step 22 they are still about 0.8 apart, so the solid spheres, which
    // meet at 0.5, have not collided.
    steps(22);
    EXPECT_EQ(log.events, (Events{"+other"}));
}

TEST_F(PhysicsTest, EnterHandlerThatDisablesAColliderGetsNoStaleEvents) {
    struct Hide : Component {
        std::vector<std::string>* log = nullptr;
        void onEnter(Collider& c) override {
            log->push_back("+" + c.object().name());
            // Deactivating the collider sends its leave at once, so onLeave runs nested inside
            // this call. The "+" is therefore logged before it.
            c.object().setActive(false);
        }
        void onLeave(Collider& c) override { log->push_back("-" + c.object().name()); }
    };
    Events first;
    auto& t1 = make("t1", {0, 0, 0});
    auto& b1 = t1.add<BoxCollider>();
    b1.isTrigger = true;
    b1.size = glm::vec3(2.0f);
    t1.add<Hide>().log = &first;
    // Also overlaps the ball, but is made after t1. By the time its turn comes the ball is
    // inactive, so it must hear neither an enter nor a leave.
    auto& t2 = trigger("t2", {0.5f, 0, 0});
    auto& rb = sphere("ball", {0.2f, 0, 0}, 0.2f);
    rb.useGravity = false;
    steps(2);
    EXPECT_EQ(first, (Events{"+ball", "-ball"}));
    EXPECT_TRUE(t2.events.empty());
}

TEST_F(PhysicsTest, EachPartOfACompoundBodyIsInsideOnItsOwn) {
    auto& pad = trigger("pad", {0, 0, 0});  // x from -1 to 1
    auto& rb = make("cart", {-1.5f, 0, 0}).add<RigidBody>();
    rb.useGravity = false;
    // make() sets world positions, so the parts sit 0.9 to either side of the cart. Moving the
    // cart to 1.5 puts left at 0.6, inside the pad, and right at 2.4, outside.
    make("left", {-2.4f, 0, 0}, &rb.object()).add<BoxCollider>().size = glm::vec3(0.4f);
    make("right", {-0.6f, 0, 0}, &rb.object()).add<BoxCollider>().size = glm::vec3(0.4f);
    steps(2);
    EXPECT_EQ(pad.events, (Events{"+right"}));
    // One step swaps them: the leave comes first although left was made first.
    rb.object().setWorldPosition({1.5f, 0, 0});
    steps(1);
    EXPECT_EQ(pad.events, (Events{"+right", "-right", "+left"}));
    auto inside = colliderOf(pad).occupants();
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->object().name(), "left");
}

TEST_F(PhysicsTest, TriangleMeshTriggerReportsBodiesTouchingItsSurface) {
    // A flat square of two triangles: not convex, so its pairs take Bullet's contact test.
    auto& o = make("sheet", {0, 0, 0});
    auto& m = o.add<MeshCollider>();
    m.points = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Two triangles sharing the diagonal from point 0 to point 2.
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.convex = false;
    m.isTrigger = true;
    auto& log = o.add<TriggerLog>();
    auto& through = sphere("through", {0, 0.1f, 0}, 0.3f);
    // Its lowest point is at y = 0.7, clear of the sheet, while the other sphere spans -0.2 to 0.4
    // and cuts through it.
    auto& above = sphere("above", {0, 1.0f, 0.5f}, 0.3f);
    through.useGravity = above.useGravity = false;
    steps(2);
    EXPECT_EQ(log.events, (Events{"+through"}));
    EXPECT_EQ(colliderOf(log).occupantCount(), 1);
}

TEST_F(PhysicsTest, TriggerMovedOntoOrOffASleepingBodyReportsIt) {
    floor();
    auto& rb = box("crate", {0, 0.5f, 0});
    // Time for the crate to settle and fall asleep; the rest of the test depends on it.
    steps(150);
    ASSERT_TRUE(rb.isSleeping());
    auto& pad = trigger("pad", {5, 0.5f, 0});
    steps(2);
    EXPECT_TRUE(pad.events.empty());
    // The pad now spans x from -0.5 to 1.5 and covers the crate. Only the trigger has moved, so
    // the overlap must be found without the body being awake.
    pad.object().setWorldPosition({0.5f, 0.5f, 0});
    steps(2);
    EXPECT_EQ(pad.events, (Events{"+crate"}));
    // Being detected must not wake the body.
    EXPECT_TRUE(rb.isSleeping());
    steps(20);  // asleep and unmoved: still inside, nothing new
    EXPECT_EQ(pad.events, (Events{"+crate"}));
    pad.object().setWorldPosition({-5, 0.5f, 0});
    steps(1);
    EXPECT_EQ(pad.events, (Events{"+crate", "-crate"}));
}

}  // namespace
