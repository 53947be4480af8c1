/*
 * Tests the controllers that let a character take, carry and throw an item with two buttons. Each
 * carry class has two static flags: holder, a standing take request, and canHold, which is lowered
 * while an item of that class is held. A frame works from values stored by the one before: the
 * button state is sampled at its end, and the pick-up test uses the last measured distance. This
 * is why many tests run one frame before pressing and two after. Later tests cover resets, scene
 * changes, missing references and the registered field names.
 */
#include <gtest/gtest.h>

#include "carry/bottuonbox2.h"
#include "carry/carry_controller.h"
#include "carry/register.h"
#include "carry/reset_carry_state.h"
#include "tests/carry/carry_fixture.h"

namespace {

using carrytest::kHeld;
using carrytest::kReleased;
using game::cickupbox;
using game::pickupbox;

struct CarryController : carrytest::CarryScene {};

bool held(const game::CarryControllerBase& c) { return c.isHolding; }
bool parentedUnder(const engine::Object& o, const engine::Object& parent) { return o.parent() == &parent; }

TEST_F(CarryController, TakeRequestIsLatchedUntilTheItemComesWithinReach) {
    auto& box = shape("Box", fromGuide(4.0f));  // pickupbox reaches 2.5
    auto& c = controller<pickupbox>(box);
    frame();
    // The request outlives the press: the tap is over long before the item comes within reach, yet
    // holder stays set.
    tap(take);
    frame(5);
    EXPECT_TRUE(pickupbox::holder);
    EXPECT_FALSE(held(c));
    EXPECT_FALSE(c.object().find<engine::AudioSource>()->mute) << "the hum plays while the request stands";

    // The carry point moves with its parent, which brings the item from 4.0 to within the reach of
    // 2.5.
    carryParent.setWorldPosition({2.0f, 0, 0});  // the character walks up to the box
    frame();  // measures the new distance
    EXPECT_FALSE(held(c)) << "the pick-up test uses the distance stored last frame";
    frame();
    EXPECT_TRUE(held(c));
    EXPECT_FALSE(pickupbox::canHold);
    EXPECT_TRUE(parentedUnder(box, carryParent));
    EXPECT_EQ(box.worldPosition(), guide.worldPosition());
    // A carried item has gravity off, so that it does not fall away from the carry point between
    // frames.
    EXPECT_FALSE(box.find<engine::RigidBody>()->useGravity);
}

TEST_F(CarryController, ReachIncludesEqualityAtTheClassesOwnDistance) {
    struct Case {
        float distance;
        bool picked;
    };
    for (Case k : {Case{2.5f, true}, Case{2.49f, true}, Case{2.51f, false}}) {
        // The flags are static and would carry a raised request or a lowered canHold into the next
        // distance.
        engine::resetClassValues();
        auto& box = shape("Box", fromGuide(k.distance));
        auto& c = controller<pickupbox>(box);
        // Stores the real distance before take is pressed. Without this frame the initial zero
        // would pass the reach test, and the 2.51 case would be picked up.
        frame();
        tap(take);
        frame(2);
        EXPECT_EQ(held(c), k.picked) << "at " << k.distance;
        scene.destroy(c.object());
        scene.destroy(box);
        frame();
    }
}

TEST_F(CarryController, OneItemPerClassButClassesHoldTogether) {
    auto& a = shape("A", fromGuide(1.0f));
    auto& b = shape("B", fromGuide(1.5f));
    auto& d = shape("D", fromGuide(1.2f));
    auto& ca = controller<pickupbox>(a);
    auto& cb = controller<pickupbox>(b);
    auto& cd = controller<cickupbox>(d);
    frame();
    // Both pickupbox items are within reach of the same request. The first controller to take
    // lowers canHold for the class and blocks the second, while cickupbox has flags of its own and
    // is not affected.
    tap(take);
    frame(2);
    EXPECT_NE(held(ca), held(cb)) << "exactly one pickupbox item is held";
    EXPECT_TRUE(held(cd)) << "another class picks up with the same press";
    EXPECT_FALSE(pickupbox::canHold);
    EXPECT_FALSE(cickupbox::canHold);

    tap(throwButton);
    frame();
    EXPECT_FALSE(held(ca) || held(cb) || held(cd)) << "one throw lets every class go";
    // One throw comes from the pickupbox controller that held and one from cickupbox; the third
    // controller held nothing and throws nothing.
    EXPECT_EQ(throws(), 2);
    EXPECT_TRUE(pickupbox::canHold);
    EXPECT_FALSE(pickupbox::holder);
}

TEST_F(CarryController, HoldingTakeAndThrowPicksUpAndThrowsEveryFrame) {
    auto& box = shape("Box", fromGuide(1.0f));
    auto& c = controller<pickupbox>(box);
    frame();
    hold(take, true);
    hold(throwButton, true);
    frame(2);
    // The count is taken after the first frames have passed the button delay, so the loop can
    // demand exactly one more throw per frame.
    int before = throws();
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_FALSE(held(c)) << "thrown again at the end of every frame";
        EXPECT_EQ(throws(), before + i + 1);
        // The item is still attached although isHolding is false: within a frame it is picked up
        // and moved to the carry point first, and the throw comes at the end. Detaching and
        // restoring gravity would fall to the next frame, which picks it up again instead.
        EXPECT_TRUE(parentedUnder(box, carryParent));
        EXPECT_EQ(box.worldPosition(), guide.worldPosition());
        EXPECT_FALSE(box.find<engine::RigidBody>()->useGravity);
    }
    for (const auto& line : rt.log().captured()) EXPECT_EQ(line.level, engine::LogLevel::Info);
}

TEST_F(CarryController, KeepingThrowHeldAfterAThrowDoesNotPickUpAgain) {
    auto& box = shape("Box", fromGuide(1.0f));
    auto& c = controller<pickupbox>(box);
    frame();
    tap(take);
    frame(2);
    ASSERT_TRUE(held(c));
    hold(throwButton, true);
    // The first frame only samples the press; the second acts on it.
    frame();
    frame();  // throws
    EXPECT_FALSE(held(c));
    EXPECT_EQ(throws(), 1);
    // The frame after the throw detaches the item and gives it gravity again. Throw is still held
    // and keeps the request down, so no new pick-up follows.
    frame();
    EXPECT_FALSE(pickupbox::holder);
    EXPECT_FALSE(held(c));
    EXPECT_EQ(box.parent(), nullptr);
    EXPECT_TRUE(box.find<engine::RigidBody>()->useGravity);
    // Holding the button longer adds no throws, because a throw needs a held item.
    frame(3);
    EXPECT_EQ(throws(), 1);
}

TEST_F(CarryController, ThrowWithNothingHeldEndsTheRequestSilently) {
    // At 9.0 the item is out of reach, so the press raises a request that cannot be fulfilled and
    // throw has only that request to end.
    auto& box = shape("Box", fromGuide(9.0f));
    auto& c = controller<pickupbox>(box);
    auto& hum = *c.object().find<engine::AudioSource>();
    frame();
    tap(take);
    frame();
    EXPECT_TRUE(hum.mute) << "unmuted from the frame after the take is seen";
    frame();
    EXPECT_FALSE(hum.mute);
    tap(throwButton);
    EXPECT_FALSE(hum.mute) << "muted only from the frame after the throw is seen";
    frame();
    EXPECT_FALSE(pickupbox::holder);
    frame();
    EXPECT_TRUE(hum.mute);
    // Ending a request must not play the throw or push the item, which the controller still refers
    // to.
    EXPECT_EQ(throws(), 0);
    EXPECT_EQ(box.find<engine::RigidBody>()->pendingForce, glm::vec3(0.0f));
}

TEST_F(CarryController, ResetWhileHoldingKeepsTheItemAndLetsTheClassPickUpAgain) {
    // The second controller runs first in a frame, so once the class may pick up again it
    // takes its item before the holding one lowers canHold.
    auto& b = shape("B", fromGuide(9.0f));
    auto& second = controller<pickupbox>(b);
    auto& a = shape("A", fromGuide(1.0f));
    auto& first = controller<pickupbox>(a);
    frame();
    tap(take);
    frame(2);
    ASSERT_TRUE(held(first));
    ASSERT_FALSE(held(second));

    // The reset changes the class flags only. isHolding belongs to each controller, so the first
    // one keeps its item although canHold says the class is free.
    game::ResetCarryState();
    EXPECT_TRUE(pickupbox::canHold);
    EXPECT_FALSE(pickupbox::holder);
    // Puts the second item within reach, so that the lowered request is the only thing keeping it
    // from being picked up.
    b.setWorldPosition(fromGuide(1.0f));
    frame(3);
    EXPECT_TRUE(held(first));
    EXPECT_EQ(a.worldPosition(), guide.worldPosition());
    EXPECT_FALSE(held(second)) << "nothing picks up until take is pressed again";

    tap(take);
    frame();
    // Two items of one class are held at once here: the reset raised canHold while the first was
    // still holding, and the second took its item on the new press.
    EXPECT_TRUE(held(second));
    EXPECT_TRUE(held(first));
}

TEST_F(CarryController, ResetRaisesEveryClassAndLowersEveryRequest) {
    // Dirties the flags of several classes in both directions, so the reset cannot pass by leaving
    // the defaults in place.
    pickupbox::holder = true;
    pickupbox::canHold = false;
    game::box1level2::holder = true;
    game::ppbeikcupbox1::canHold = false;
    game::ResetCarryState();
// The included list invokes CARRY_CLASS once per class, so defining it here turns the list into
// two checks for each. It must be undefined afterwards, because later tests include the same list
// with another definition.
#define CARRY_CLASS(Name, Reach)                  \
    EXPECT_TRUE(game::Name::canHold) << #Name;    \
    EXPECT_FALSE(game::Name::holder) << #Name;
#include "carry/carry_classes.inl"
#undef CARRY_CLASS
}

TEST_F(CarryController, FirstFrameUsesAStoredDistanceOfZero) {
    // A controller that becomes active while its class's take request stands.
    controller<pickupbox>(shape("Far", fromGuide(50.0f)));
    // Gives the first controller its real distance of 50 before the request exists; otherwise it
    // would pick up its own item and lower canHold.
    frame();
    tap(take);
    frame();
    ASSERT_TRUE(pickupbox::holder);
    auto& box = shape("Box", fromGuide(50.0f));
    // The new controller has not measured yet, so its distance of 0 passes the 2.5 reach test
    // although the item is 50 away.
    auto& c = controller<pickupbox>(box);
    frame();
    EXPECT_TRUE(held(c)) << "picked up wherever the item is";
    EXPECT_EQ(box.worldPosition(), guide.worldPosition());
}

TEST_F(CarryController, ANewSceneStartsWithEveryCarryClassFree) {
    // The old scene's last frames, between a Retry and the load that replaces it: a finger
    // still on TAKE takes the shape again after the menu's reset.
    auto& box = shape("Box", fromGuide(1.0f));
    auto& old = controller<pickupbox>(box);
    frame();
    // Take is held, not tapped, so the class flags are still in use when the scene is replaced.
    hold(take, true);
    frame(3);
    ASSERT_TRUE(held(old));
    ASSERT_FALSE(pickupbox::canHold);
    // Leaves a request standing in a class that has no controller here, so the new scene must
    // clear more than the classes it uses.
    game::beckupbox1::holder = true;

    // The new level: its controllers find every class free, and take and throw work.
    engine::Scene& next = rt.newScene("next");
    auto& parent = next.createObject("CarryParent");
    auto& point = next.createObject("CarryPoint", &parent);
    point.setLocalPosition({0, 1.25f, 1.05f});
    // The image is needed as well as the button: a controller stops its frame when it cannot tint
    // one of them.
    auto makeButton = [&](const char* name) -> game::FixedButton& {
        auto& o = next.createObject(name);
        o.add<engine::Image>();
        return o.add<game::FixedButton>();
    };
    auto& take2 = makeButton("Take");
    auto& throw2 = makeButton("Throw");
    auto& item = next.createObject("Box");
    item.setWorldPosition(point.worldPosition() + glm::vec3(1, 0, 0));
    item.add<engine::RigidBody>();
    item.add<engine::BoxCollider>();
    auto& ctl = next.createObject("Ctl");
    ctl.add<engine::AudioSource>();
    auto& c = ctl.add<pickupbox>();
    // The references are set by hand because the fixture's buttons and carry point belong to the
    // old scene.
    c.item = &item;
    c.tempParent = &parent;
    c.guide = &point;
    c.Button3 = &take2;
    c.Button4 = &throw2;
    // By the end of the new scene's first frame every class must be free, whatever the old scene
    // left behind.
    frame();
#define CARRY_CLASS(Name, Reach)                  \
    EXPECT_TRUE(game::Name::canHold) << #Name;    \
    EXPECT_FALSE(game::Name::holder) << #Name;
#include "carry/carry_classes.inl"
#undef CARRY_CLASS
    EXPECT_FALSE(c.isHolding);
    tap(take2);
    frame(2);
    EXPECT_TRUE(c.isHolding);

    // A carrier that becomes active later in the level changes no flag.
    auto& late = next.createObject("Late");
    late.add<engine::AudioSource>();
    late.add<game::cickupbox>();
    frame();
    EXPECT_FALSE(pickupbox::canHold);
    EXPECT_TRUE(pickupbox::holder);
}

TEST_F(CarryController, AnItemNotHeldIsMovedToTheTopLevelEveryFrame) {
    auto& shelf = scene.createObject("Shelf");
    auto& box = shape("Box", fromGuide(9.0f));
    box.setParent(&shelf);
    controller<pickupbox>(box);
    frame();
    EXPECT_EQ(box.parent(), nullptr);
    // A parent set from elsewhere lasts only until the controller's next frame, since an item that
    // is not held is detached again each time.
    box.setParent(&shelf);
    frame();
    EXPECT_EQ(box.parent(), nullptr);
    EXPECT_TRUE(box.find<engine::RigidBody>()->useGravity);
}

TEST_F(CarryController, ButtonsShowTheirSeenStateOneFrameLate) {
    auto& box = shape("Box", fromGuide(9.0f));
    controller<pickupbox>(box);
    frame();
    EXPECT_EQ(tint(take), kReleased);
    hold(take, true);
    frame();
    EXPECT_EQ(tint(take), kReleased) << "the press is sampled at the end of the frame";
    frame();
    EXPECT_EQ(tint(take), kHeld);
    EXPECT_EQ(tint(throwButton), kReleased);
    hold(take, false);
    // The release has the same delay: the first frame samples it and the second shows it.
    frame(2);
    EXPECT_EQ(tint(take), kReleased);
}

TEST_F(CarryController, MissingReferencesStopTheFrameAtTheStepThatNeedsThem) {
    // Take without an image: the request is raised, but the frame stops before measuring.
    auto& box = shape("Box", fromGuide(1.0f));
    auto& c = controller<pickupbox>(box);
    // A button without an image can still be pressed but not tinted, and tinting comes before
    // measuring and sampling.
    auto& bare = scene.createObject("BareTake").add<game::FixedButton>();
    c.Button3 = &bare;
    hold(bare, true);
    frame(3);
    EXPECT_EQ(c.distance, 0.0f) << "no measuring after the take tint failed";
    EXPECT_FALSE(c.truebox) << "no sampling either";
    EXPECT_FALSE(held(c));

    // No audio source on the controller's object: nothing at all happens.
    auto& box2 = shape("Box2", fromGuide(1.0f));
    // Without an audio source the frame ends before the buttons are sampled, so even a held take
    // raises no request.
    auto& mute = scene.createObject("Silent").add<game::cickupbox>();
    wire(mute, box2);
    hold(take, true);
    frame(3);
    EXPECT_FALSE(cickupbox::holder);
    EXPECT_FALSE(mute.truebox);

    // An item without a rigid body is measured but never carried.
    game::holdpbox1::holder = true;
    auto& ghost = scene.createObject("Ghost");
    ghost.setWorldPosition(fromGuide(1.0f));
    auto& cg = controller<game::holdpbox1>(ghost);
    frame(3);
    EXPECT_FLOAT_EQ(cg.distance, 1.0f);
    // isHolding becomes true, but attaching the item needs the rigid body, so its parent stays
    // null. A held flag is therefore no proof that the item is being carried.
    EXPECT_TRUE(held(cg)) << "the pick-up test itself needs no rigid body";
    EXPECT_EQ(ghost.parent(), nullptr);
}

TEST_F(CarryController, ClassFlagsAreSeparatePerClass) {
    // Changing one class must leave the others at their defaults, however alike their names are; a
    // flag shared through a common base would fail here.
    pickupbox::holder = true;
    pickupbox::canHold = false;
    EXPECT_FALSE(game::pickupbox1::holder);
    EXPECT_TRUE(game::pickupbox1::canHold);
    EXPECT_FALSE(cickupbox::holder);
}

TEST_F(CarryController, RelayCopiesItsButtonsIntoBox1hold) {
    auto& box = shape("Box", fromGuide(9.0f));
    auto& c = controller<game::box1hold>(box);
    // The relay sits on the controller's own object. A held take must reach the controller as
    // truebox and raise the class request within two frames.
    auto& relay = c.object().add<game::bottuonbox2>();
    relay.Button3 = &take;
    relay.Button4 = &throwButton;
    hold(take, true);
    frame(2);
    EXPECT_TRUE(c.truebox);
    EXPECT_TRUE(game::box1hold::holder);
}

}  // namespace

namespace {

TEST(CarryRegistry, EveryClassIsRegisteredUnderItsNameWithTheDesignersFields) {
    engine::ComponentRegistry registry;
    game::registerCarryComponents(registry);
    // Returns an empty list for an unknown class, so a class that was not registered fails the
    // comparison instead of crashing the test.
    auto names = [&](const char* cls) {
        std::vector<std::string> out;
        if (const auto* t = registry.find(cls))
            for (const auto& f : t->fields) out.push_back(f.name);
        return out;
    };
    // The vectors are compared whole, so a missing, extra, renamed or reordered field fails.
    const std::vector<std::string> carry{"ticketsorce", "Button3", "Button4", "item", "tempParent",
                                         "guide", "isHolding", "distance"};
// #Name turns each listed class into the string it must be registered under, so a class added to
// the list is checked without editing this test.
#define CARRY_CLASS(Name, Reach) EXPECT_EQ(names(#Name), carry) << #Name;
#include "carry/carry_classes.inl"
#undef CARRY_CLASS
    // The caged controllers have no ticketsorce and end with their gate flag; the cage with two
    // gates adds yes2 after it.
    std::vector<std::string> caged{"Button3", "Button4", "item", "tempParent", "guide", "isHolding", "distance", "yes"};
    EXPECT_EQ(names("prisonbicckup"), caged);
    caged.push_back("yes2");
    EXPECT_EQ(names("pickubprison"), caged);
    EXPECT_EQ(names("bottuonbox2"), (std::vector<std::string>{"Button3", "Button4"}));
    EXPECT_EQ(names("triggermoveplane"), (std::vector<std::string>{"Button1", "Button2"}));
    for (const char* ledge : {"movewithplace", "platformplace", "tringleplatform", "liser"})
        EXPECT_EQ(names(ledge), (std::vector<std::string>{"Theledge", "Player"})) << ledge;
}

}  // namespace
