// Which shadow casters the cached shadow map holds, and when it must be drawn again.
#include <gtest/gtest.h>

#include "engine/render/shadow_cache.h"

namespace {

using engine::ShadowCaster;
using engine::ShadowCasterTracker;

// A matrix that only moves along x. It serves as the place of a caster and, in one case, as a
// changed light matrix.
glm::mat4 at(float x) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0)); }

class ShadowCacheTest : public ::testing::Test {
protected:
    ShadowCasterTracker tracker;
    int a = 0, b = 0;  // their addresses tell the casters apart
    // Passes on the tracker's answer: true when the cached map has to be drawn again this frame.
    // The light stays the same unless a test gives another.
    bool update(std::vector<ShadowCaster> casters, glm::mat4 light = glm::mat4(1.0f)) { return tracker.update(casters, light); }
    // The loop runs kSettleFrames + 1 times, because the first update only meets the casters and
    // the count of unchanged frames starts with the second.
    void settle(const std::vector<ShadowCaster>& casters) {
        for (int i = 0; i <= ShadowCasterTracker::kSettleFrames; ++i) update(casters);
    }
};

TEST_F(ShadowCacheTest, ACasterJoinsTheCachedMapOnceItHasStoodStill) {
    ShadowCaster still{&a, 0, at(1)};
    EXPECT_TRUE(update({still})) << "nothing cached yet";
    // A new caster counts as moving until it has proved still, so it casts a shadow from its first
    // frame on.
    EXPECT_EQ(tracker.moving().size(), 1u);
    int redraws = 0;
    // Adds up the answers as 0 or 1. Exactly one redraw is expected: the caster joins the map
    // once, and the waiting frames before that leave the map alone.
    for (int i = 1; i <= ShadowCasterTracker::kSettleFrames; ++i) redraws += update({still});
    EXPECT_EQ(redraws, 1) << "drawn again once, when it joined";
    ASSERT_EQ(tracker.still().size(), 1u);
    EXPECT_TRUE(tracker.moving().empty());
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(update({still})) << "kept while nothing changes, frame " << i;
}

TEST_F(ShadowCacheTest, AMovingCasterIsDrawnOverTheMapWithoutRedrawingIt) {
    ShadowCaster still{&a, 0, at(1)};
    settle({still});
    for (int i = 0; i < 20; ++i) {
        // The second caster is 0.1 further along each frame, so it never settles. It stays in
        // moving() and the cached map with the first one remains valid.
        EXPECT_FALSE(update({still, {&b, 1, at(0.1f * static_cast<float>(i))}})) << "frame " << i;
        ASSERT_EQ(tracker.moving().size(), 1u);
        EXPECT_EQ(tracker.moving()[0].source, &b);
        EXPECT_EQ(tracker.still().size(), 1u);
    }
}

TEST_F(ShadowCacheTest, TheMapIsDrawnAgainWhenItsContentOrTheLightChanges) {
    struct Case {
        const char* what;
        std::vector<ShadowCaster> next;
        glm::mat4 light;
        std::size_t stillAfter;
    };
    ShadowCaster first{&a, 0, at(1)}, second{&b, 2, at(3)};
    const std::vector<Case> cases = {
        {"a still caster starts moving", {first, {&b, 2, at(3.5f)}}, glm::mat4(1.0f), 1},
        {"a still caster goes", {first}, glm::mat4(1.0f), 1},
        {"the light's matrix changes", {first, second}, at(0.5f), 2},
    };
    for (const auto& c : cases) {
        // Each case has a tracker of its own, so no case starts from what the one before it left
        // behind.
        ShadowCasterTracker t;
        for (int i = 0; i <= ShadowCasterTracker::kSettleFrames; ++i) t.update({first, second}, glm::mat4(1.0f));
        // Confirms that the map is settled before the change, so the redraw on the next line can
        // only come from the change itself.
        EXPECT_FALSE(t.update({first, second}, glm::mat4(1.0f))) << c.what;
        EXPECT_TRUE(t.update(c.next, c.light)) << c.what;
        // A changed light matrix forces a redraw but leaves both casters settled, hence 2; in the
        // other cases only the first caster remains in the map.
        EXPECT_EQ(t.still().size(), c.stillAfter) << c.what;
        EXPECT_FALSE(t.update(c.next, c.light)) << c.what << ": then kept";
    }
}

TEST_F(ShadowCacheTest, TheOrderOfTheCastersDoesNotMatter) {
    ShadowCaster first{&a, 0, at(1)}, second{&b, 0, at(3)};
    settle({first, second});
    EXPECT_FALSE(update({second, first})) << "the camera turning reorders them near to far";
}

TEST_F(ShadowCacheTest, InvalidateDrawsTheMapAgain) {
    ShadowCaster still{&a, 0, at(1)};
    settle({still});
    tracker.invalidate();
    // Nothing in the scene has changed, so this redraw comes from invalidate() alone. It lasts for
    // one update, after which the map is kept again.
    EXPECT_TRUE(update({still}));
    EXPECT_FALSE(update({still}));
}

}  // namespace
