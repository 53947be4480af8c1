/*
 * Tests carry controllers whose item stays locked in a cage until a matching key collider enters
 * the cage's trigger. Such a controller works with a partner class: the partner turns a press of
 * take into a request in its static holder flag, and the cage reads that flag and shares the
 * partner's canHold. The tests therefore set up a partner or raise the flag by hand, then open the
 * gate and run frames. Because these flags outlive a scene's objects, loops over cases must reset
 * them.
 */
#include <gtest/gtest.h>

#include "carry/caged_carry.h"
#include "carry/reset_carry_state.h"
#include "tests/carry/carry_fixture.h"

namespace {

using carrytest::kHeld;
using carrytest::kReleased;

struct CagedCarry : carrytest::CarryScene {
    /// A caged controller of class C whose item sits `d` from the carry point, and a
    /// partner carry controller with an item far out of reach that raises the take request.
    template <class C>
    C& cage(float d) {
        auto& caged = shape("Caged", fromGuide(d), "star2");
        auto& cageObject = scene.createObject("Cage");
        cageObject.add<engine::BoxCollider>().isTrigger = true;
        auto& c = cageObject.add<C>();
        wire(c, caged);
        // At 40 units the partner's item cannot be picked up, so the partner raises the request
        // without competing for the hold.
        controller<typename C::Partner>(shape("PartnerItem", fromGuide(40.0f), "box4"));
        // Measures the distances once before a test presses take. A controller that has not yet
        // measured holds a distance of zero, which would pass the reach test.
        frame();
        return c;
    }
    // Delivers the enter event directly, so no collider has to move and the tag alone decides
    // whether the key fits.
    void enter(engine::Component& cageController, const std::string& tag) {
        scene.sendEnter(cageController.object(), collider("Key-" + tag, tag));
    }
};

TEST_F(CagedCarry, ItemStaysInTheCageUntilItsKeyHasEntered) {
    auto& c = cage<game::prisonbicckup>(1.0f);
    tap(take);
    frame(2);
    EXPECT_TRUE(game::pickupbox::holder) << "the partner raised the request";
    EXPECT_FALSE(c.isHolding);
    EXPECT_TRUE(game::pickupbox::canHold);

    hold(throwButton, true);
    frame(2);
    EXPECT_EQ(tint(throwButton), kHeld) << "tints follow the buttons while the gate is closed";
    EXPECT_EQ(tint(take), kReleased);
    hold(throwButton, false);
    frame(2);

    // The item's own tag, star2, does not open its cage either; this gate answers to star1.
    enter(c, "star2");  // not this cage's key
    enter(c, "box1");
    tap(take);
    frame(2);
    EXPECT_FALSE(c.isHolding);

    // The request from the earlier taps still stands and the distance is already measured, so one
    // frame after the key is enough, without another tap.
    enter(c, "star1");
    frame();
    EXPECT_TRUE(c.isHolding);
    EXPECT_FALSE(game::pickupbox::canHold);
    EXPECT_EQ(c.item->worldPosition(), guide.worldPosition());
    EXPECT_EQ(c.item->parent(), &carryParent);
}

TEST_F(CagedCarry, TwoGateCageNeedsABoxKeyAndATriangleKey) {
    struct Case {
        std::vector<std::string> keys;
        bool taken;
    };
    // One gate takes a box and the other a triangle, in either order. Two boxes open only one of
    // them.
    const Case cases[] = {
        {{"box1"}, false},
        {{"trangle2"}, false},
        {{"box1", "box2"}, false},
        {{"trangle1", "box2"}, true},
        {{"box1", "trangle2"}, true},
    };
    for (const Case& k : cases) {
        // Both the static flags and the objects of one case must go before the next. A leftover
        // controller would otherwise keep acting on the flags it shares with the new one.
        engine::resetClassValues();
        std::size_t mark = scene.objects().size();
        auto& c = cage<game::pickubprison>(1.0f);
        for (const auto& key : k.keys) enter(c, key);
        tap(take);
        frame(2);
        EXPECT_EQ(c.isHolding, k.taken) << "keys: " << k.keys.size() << " first " << k.keys[0];
        destroySince(mark);
    }
}

TEST_F(CagedCarry, GateStaysOpenAfterTheKeyLeaves) {
    auto& c = cage<game::bickboxprison>(1.0f);
    auto& key = collider("Key", "box1");
    scene.sendEnter(c.object(), key);
    // Leaving must not close the gate: yes stays set once a fitting key has entered.
    scene.sendLeave(c.object(), key);
    EXPECT_TRUE(c.yes);
}

TEST_F(CagedCarry, ThrowDoesNotEndThePartnersRequest) {
    // No partner controller in the scene: the request stands from one that has gone.
    auto& caged = shape("Caged", fromGuide(1.0f), "star2");
    auto& c = scene.createObject("Cage").add<game::prisonbicckup>();
    wire(c, caged);
    // Opens the gate without a key, since only the throw is under test.
    c.yes = true;
    frame();
    game::pickupbox::holder = true;
    frame(2);
    ASSERT_TRUE(c.isHolding);
    hold(throwButton, true);
    frame(2);
    EXPECT_EQ(throws(), 1);
    EXPECT_FALSE(c.isHolding);
    // A carry controller's own throw lowers holder, but the cage's throw only ends its hold. With
    // no partner to lower the request it stays up, and the item is taken again.
    EXPECT_TRUE(game::pickupbox::holder);
    hold(throwButton, false);
    frame(2);  // the first of them still sees throw held and throws once more
    EXPECT_TRUE(c.isHolding) << "still at the carry point, so taken again at once";
    EXPECT_EQ(throws(), 2);
}

TEST_F(CagedCarry, CagedItemAndPartnerItemsExcludeEachOther) {
    auto& c = cage<game::pickuupprison>(1.0f);
    auto& other = controller<game::pickupbox1>(shape("Near", fromGuide(1.0f), "box2"));
    enter(c, "donat2");
    tap(take);
    frame(2);
    // Both items are 1.0 from the carry point and one request serves both controllers. Whichever
    // takes first lowers the shared canHold and shuts the other out, so the test does not fix
    // which one wins.
    EXPECT_NE(c.isHolding, other.isHolding) << "exactly one of them holds";
    game::ResetCarryState();
    frame(3);
    EXPECT_NE(c.isHolding, other.isHolding) << "a reset leaves the holder holding";
}

TEST_F(CagedCarry, EachCageUsesItsOwnReach) {
    struct Case {
        float distance;
        bool trianglesTaken;  // picktrangleprison reaches 2.5, its partner 2.0
        bool boxTaken;        // bickboxprison reaches 3.5, its partner 4.0
    };
    // 2.3 lies beyond the triangle partner's 2.0 but within the cage's 2.5, and 2.5 itself still
    // counts. 3.8 lies within the box partner's 4.0 but beyond the cage's 3.5, so borrowing the
    // partner's reach would fail at both ends.
    for (Case k : {Case{2.3f, true, true}, Case{2.5f, true, true}, Case{3.8f, false, false}}) {
        engine::resetClassValues();
        std::size_t mark = scene.objects().size();
        auto& t = cage<game::picktrangleprison>(k.distance);
        auto& b = cage<game::bickboxprison>(k.distance);
        t.yes = b.yes = true;
        tap(take);
        frame(2);
        EXPECT_EQ(t.isHolding, k.trianglesTaken) << k.distance;
        EXPECT_EQ(b.isHolding, k.boxTaken) << k.distance;
        destroySince(mark);
    }
}

TEST_F(CagedCarry, MissingButtonStopsBeforeThePickUpTest) {
    auto& caged = shape("Caged", fromGuide(1.0f));
    auto& c = scene.createObject("Cage").add<game::boxprison>();
    wire(c, caged);
    // Everything else needed for a pick-up is in place: an open gate, a standing request and an
    // item within reach. The missing throw button alone must stop the frame.
    c.Button4 = nullptr;
    c.yes = true;
    game::box1level2::holder = true;
    frame(2);
    EXPECT_FALSE(c.isHolding);
    EXPECT_EQ(tint(take), kReleased) << "the take tint before it still stands";
}

}  // namespace
