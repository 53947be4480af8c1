/*
 * Feeds pointer and key events to an Input one frame at a time and checks the state it derives
 * from them. Each beginFrame starts a new frame, ends the one-frame states of the last and returns
 * the events with their pointers renumbered, so the order of calls matters in every test.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"

namespace {

using engine::InputEvent;

TEST(Input, TouchIdentifiersAreTheSmallestFreeNumberAndListKeepsFingerOrder) {
    engine::Input in;
    // Pointers 7 and 3 become 0 and 1 by order of arrival, not by value.
    in.beginFrame({InputEvent::down(7, {10, 10}), InputEvent::down(3, {20, 20})});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].id, 0);
    EXPECT_EQ(in.touches()[1].id, 1);

    auto out = in.beginFrame({InputEvent::up(7, {10, 10})});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pointer, 0);  // events carry the engine's identifier
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].id, 1);  // the second finger stays at index 0 of the list

    in.beginFrame({InputEvent::down(9, {5, 5})});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[1].id, 0);  // identifier 0 is reused
}

TEST(Input, MouseIsAPointerWithANegativeIdentifierAndNoTouch) {
    engine::Input in;
    auto out = in.beginFrame({InputEvent::down(-1, {100, 50})});
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.mouseHeld(-1));
    EXPECT_EQ(in.mousePosition(), glm::vec2(100, 50));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pointer, -1);
    in.beginFrame({InputEvent::up(-1, {101, 50})});
    EXPECT_FALSE(in.mouseHeld(-1));
}

TEST(Input, KeysAndVirtualButtonsGoDownForOneFrame) {
    engine::Input in;
    in.beginFrame({InputEvent::keyDown('c')});
    EXPECT_TRUE(in.keyHeld('c'));
    EXPECT_TRUE(in.keyPressedThisFrame('c'));
    in.pressVirtual("Jump");
    EXPECT_TRUE(in.virtualDown("Jump"));
    // An empty frame ends the "pressed" states only; nothing was released, so the key and the
    // button stay held.
    in.beginFrame({});
    EXPECT_TRUE(in.keyHeld('c'));
    EXPECT_FALSE(in.keyPressedThisFrame('c'));
    EXPECT_FALSE(in.virtualDown("Jump"));
    EXPECT_TRUE(in.virtualHeld("Jump"));
    in.pressVirtual("Jump");  // still held: not a new press
    EXPECT_FALSE(in.virtualDown("Jump"));
}

}  // namespace
