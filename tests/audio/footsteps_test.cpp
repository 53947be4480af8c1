// Footsteps: steps per stride walked, none in the air or for a jump across the level.
#include <gtest/gtest.h>

#include "engine/audio/footsteps.h"
#include "engine/core/runtime.h"

namespace {

TEST(Footsteps, OneStepPerStrideWalkedAndNoneInTheAirOrForATeleport) {
    struct Case {
        const char* name;
        glm::vec3 perFrame;  // movement each frame, 60 frames
        int steps;
    };
    // The walking cases cover 60 * 0.045 = 2.7 units and expect three steps. The diagonal factors
    // 0.6 and 0.8 form a unit vector, so its length per frame is also 0.045. The falling case
    // moves almost as far sideways, but its drop of 0.1 per frame must suppress the steps.
    const Case cases[] = {
        {"walking 2.7 units along the ground", {0.045f, 0, 0}, 3},
        {"walking diagonally 2.7 units", {0.045f * 0.6f, 0, 0.045f * 0.8f}, 3},
        {"a small slope counts", {0.045f, 0.01f, 0}, 3},
        {"falling while moving", {0.04f, -0.1f, 0}, 0},
        {"standing still", {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case keeps objects and step counts from carrying over.
        engine::Runtime rt{::testing::TempDir() + "/footsteps"};
        auto& scene = rt.newScene("steps");
        auto& o = scene.createObject("Walker");
        o.add<engine::AudioSource>();
        auto& feet = o.add<engine::Footsteps>();
        rt.frame(1.0f / 60.0f);
        for (int i = 0; i < 60; ++i) {
            o.setLocalPosition(o.localPosition() + c.perFrame);
            rt.frame(1.0f / 60.0f);
        }
        EXPECT_EQ(feet.steps(), c.steps);
        EXPECT_EQ(o.find<engine::AudioSource>()->isPlaying(), c.steps > 0);
    }
}

TEST(Footsteps, ARespawnAcrossTheLevelSoundsNothing) {
    engine::Runtime rt{::testing::TempDir() + "/footsteps"};
    auto& scene = rt.newScene("steps");
    auto& o = scene.createObject("Walker");
    auto& feet = o.add<engine::Footsteps>();  // no audio source: counts, plays nothing
    rt.frame(1.0f / 60.0f);
    // Thirty units in one frame count as a jump, while the 0.9 units moved in one frame below
    // count as a step. The jump must also leave no distance behind that adds extra steps later.
    o.setLocalPosition({30, 0, 0});
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(feet.steps(), 0);
    o.setLocalPosition({30.9f, 0, 0});
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(feet.steps(), 1) << "walking on from there counts again";
}

}  // namespace
