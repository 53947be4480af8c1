/*
 * Checks the platform buttons and the ledges that carry the character, with enter and leave events
 * sent straight to the scene instead of bodies moved into volumes. One fixture wires a moveplannne
 * to two buttons and an animator, and its tests read visibility, tint and triggers after each
 * step. The other hangs a ledge mark under a deck and watches which object becomes the character's
 * parent. Both set the component's fields first and run a frame before a test sends its events.
 */
#include <gtest/gtest.h>

#include "carry/ledge.h"
#include "carry/platform_control.h"
#include "engine/anim/animator.h"
#include "tests/carry/carry_fixture.h"

namespace {

using carrytest::kHeld;
using carrytest::kReleased;

// Members initialise in declaration order after the base, so button() and scene are ready for them
// and platform exists before its animator and control are added.
struct PlatformControls : carrytest::CarryScene {
    game::FixedButton& upButton = button("Up");
    game::FixedButton& downButton = button("Down");
    engine::Object& platform = scene.createObject("Platform");
    engine::Animator& animator = platform.add<engine::Animator>();
    game::moveplannne& control = platform.add<game::moveplannne>();
    engine::Object& player = shape("Player", {0, 0, 0}, "Player");

    PlatformControls() {
        platform.add<engine::BoxCollider>().isTrigger = true;
        control.Button1 = &upButton;
        control.Button2 = &downButton;
        frame();
    }
    /// Runs a frame and reports which triggers it set.
    std::pair<bool, bool> triggersOfFrame() {
        // A trigger left from an earlier frame would read as set again, so both are cleared first
        // and true means this frame set it.
        animator.resetTrigger("open");
        animator.resetTrigger("close");
        frame();
        return {animator.getTrigger("open"), animator.getTrigger("close")};
    }
    void sendPlayer(bool enter) {
        auto& body = *player.find<engine::BoxCollider>();
        if (enter) scene.sendEnter(platform, body);
        else scene.sendLeave(platform, body);
    }
};

TEST_F(PlatformControls, ButtonsShowOnlyWhileTheCharacterIsInside) {
    EXPECT_FALSE(upButton.object().activeSelf());
    EXPECT_FALSE(downButton.object().activeSelf());
    // A shape tagged box1 goes in first, so a platform that reacted to just anything entering
    // would fail here.
    scene.sendEnter(platform, collider("Shape", "box1"));
    EXPECT_FALSE(upButton.object().activeSelf());
    sendPlayer(true);
    EXPECT_TRUE(upButton.object().activeSelf());
    EXPECT_TRUE(downButton.object().activeSelf());
    sendPlayer(false);
    EXPECT_FALSE(upButton.object().activeSelf());
    EXPECT_FALSE(downButton.object().activeSelf());
}

// Within a frame the control acts on the previous sample and then takes a new one. The first frame
// after the press therefore sets nothing, and the next four each set open while the button stays
// down.
TEST_F(PlatformControls, HeldButtonSetsItsTriggerEveryFrameOneFrameLate) {
    sendPlayer(true);
    hold(upButton, true);
    EXPECT_EQ(triggersOfFrame(), std::make_pair(false, false)) << "sampled at the end of this frame";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(triggersOfFrame(), std::make_pair(true, false)) << "frame " << i;
    EXPECT_EQ(tint(upButton), kHeld);
    EXPECT_EQ(tint(downButton), kReleased);
    hold(downButton, true);
    // The new press needs a frame to be sampled, so this result is dropped. After it both triggers
    // are set together: neither button blocks the other.
    triggersOfFrame();
    EXPECT_EQ(triggersOfFrame(), std::make_pair(true, true));
    hold(upButton, false);
    hold(downButton, false);
    triggersOfFrame();
    EXPECT_EQ(triggersOfFrame(), std::make_pair(false, false));
}

TEST_F(PlatformControls, HiddenButtonStillTintsAndDrives) {
    // The character is outside, so the buttons are hidden, but one still reads as held.
    hold(downButton, true);
    triggersOfFrame();
    EXPECT_EQ(triggersOfFrame(), std::make_pair(false, true));
    EXPECT_EQ(tint(downButton), kHeld);
    EXPECT_FALSE(downButton.object().activeSelf());
}

TEST_F(PlatformControls, MissingImageStopsTheFrame) {
    // button() would add an Image, so this one is made by hand without it. The second frame is the
    // telling one: a held down button would normally set close by then.
    auto& bare = scene.createObject("Bare").add<game::FixedButton>();
    control.Button1 = &bare;
    hold(downButton, true);
    triggersOfFrame();
    EXPECT_EQ(triggersOfFrame(), std::make_pair(false, false)) << "never gets to the down button";
}

// A ledge attaches the character to the parent of its Theledge, not to Theledge itself, which is
// why the mark sits under the deck and the tests expect deck.
struct Ledges : carrytest::CarryScene {
    engine::Object& deck = scene.createObject("Deck");
    engine::Object& ledgeMark = scene.createObject("LedgeMark", &deck);
    engine::Object& player = scene.createObject("Player");
    Ledges() {
        deck.setWorldPosition({0, 4, 0});
        player.setTag("Player");
        player.setWorldPosition({1, 4.5f, 1});
    }
    // The ledge gets an object of its own outside the deck, so attaching depends on the Theledge
    // field alone. Both fields are set before the frame because liser already attaches during it.
    template <class L>
    L& ledge() {
        engine::Object& o = scene.createObject(std::string("Ledge-") + typeid(L).name());
        auto& l = o.add<L>();
        l.Theledge = &ledgeMark;
        l.Player = &player;
        frame();
        return l;
    }
};

TEST_F(Ledges, AnyColliderAttachesAndDetachesWhereverTheCharacterIs) {
    auto& house = scene.createObject("House");
    player.setParent(&house);
    auto& l = ledge<game::movewithplace>();
    auto& shape = collider("Shape", "box1");
    scene.sendEnter(l.object(), shape);
    EXPECT_EQ(player.parent(), &deck);
    EXPECT_EQ(player.worldPosition(), glm::vec3(1, 4.5f, 1)) << "keeps its world placement";
    deck.setWorldPosition({0, 6, 0});
    EXPECT_EQ(player.worldPosition(), glm::vec3(1, 6.5f, 1)) << "rides the deck";
    scene.sendLeave(l.object(), shape);
    EXPECT_EQ(player.parent(), nullptr) << "to the top level, not back to where it was";
}

TEST_F(Ledges, TriangleLedgeAnswersOnlyToItsShape) {
    auto& l = ledge<game::tringleplatform>();
    auto& body = collider("Body", "Player");
    auto& tri = collider("Tri", "trangle2level3");
    scene.sendEnter(l.object(), body);
    EXPECT_EQ(player.parent(), nullptr);
    scene.sendEnter(l.object(), tri);
    EXPECT_EQ(player.parent(), &deck);
    // A leave from the wrong shape must be ignored too, or the character would come off while the
    // right shape is still on the ledge.
    scene.sendLeave(l.object(), body);
    EXPECT_EQ(player.parent(), &deck);
    scene.sendLeave(l.object(), tri);
    EXPECT_EQ(player.parent(), nullptr);
}

TEST_F(Ledges, LiserReattachesEveryFrame) {
    // No enter event is sent: the frame inside ledge() is enough. The other ledge's leave then
    // detaches the character, but only until liser's next frame.
    ledge<game::liser>();
    EXPECT_EQ(player.parent(), &deck);
    auto& other = ledge<game::platformplace>();
    auto& shape = collider("Shape", "box1");
    scene.sendLeave(other.object(), shape);
    EXPECT_EQ(player.parent(), nullptr);
    frame();
    EXPECT_EQ(player.parent(), &deck);
}

TEST_F(Ledges, LedgeWithoutParentAttachesToTheTopLevel) {
    auto& house = scene.createObject("House");
    player.setParent(&house);
    auto& l = ledge<game::platformplace>();
    // house has no parent, so entering takes the character out of it to a null parent. The field
    // changes after ledge() ran its frame, so this also shows it is read when the event comes; an
    // earlier reading would give deck.
    l.Theledge = &house;  // a top-level ledge
    scene.sendEnter(l.object(), collider("Shape", "box1"));
    EXPECT_EQ(player.parent(), nullptr);
}

}  // namespace
