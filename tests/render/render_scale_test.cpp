// The render scale: what the setting accepts, and how the adaptive scale follows frame times.
#include <gtest/gtest.h>

#include "engine/render/render_scale.h"

namespace {

using engine::RenderScaleController;
using engine::RenderScaleSetting;

TEST(RenderScaleSettingTest, ReadsAutoOrAScaleFromPointSevenToOne) {
    struct Case {
        const char* text;
        bool ok, adaptive;
        float fixed;
    };
    // Each row gives the text, whether it is accepted and, if so, what it means. Both ends of the
    // range count as inside. The refused rows cover values just outside it, an empty text, leading
    // spaces, trailing characters, capitals, hexadecimal and nan.
    const Case cases[] = {
        {"auto", true, true, 1.0f}, {"1", true, false, 1.0f},  {"0.7", true, false, 0.7f}, {"0.85", true, false, 0.85f},
        {"0.69", false, false, 0}, {"1.01", false, false, 0}, {"2", false, false, 0},     {"", false, false, 0},
        {"0.8x", false, false, 0}, {"nan", false, false, 0},  {"Auto", false, false, 0},  {"-1", false, false, 0},
        {" 0.8", false, false, 0}, {"0x1", false, false, 0},  {"0.8.1", false, false, 0},
    };
    for (const auto& c : cases) {
        RenderScaleSetting s;
        std::string error;
        ASSERT_EQ(engine::parseRenderScale(c.text, s, error), c.ok) << "'" << c.text << "'";
        if (!c.ok) {
            // A refusal must tell the user the allowed range, whatever was wrong with the text.
            EXPECT_NE(error.find("0.7 to 1"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(s.adaptive, c.adaptive) << c.text;
        // With auto the fixed value has no bearing on the result, so the 1.0 in that row is not
        // checked.
        if (!c.adaptive) {
            EXPECT_FLOAT_EQ(s.fixed, c.fixed) << c.text;
        }
    }
}

constexpr float kBudget = 1.0f / 60.0f;

// Plays the same frame time over and over, which lets a test count in whole windows of the
// controller.
void run(RenderScaleController& c, float seconds, int frames) {
    for (int i = 0; i < frames; ++i) c.frameShown(seconds);
}

TEST(RenderScaleControllerTest, AFixedScaleNeverMoves) {
    RenderScaleController c({false, 0.8f}, kBudget);
    // 0.05 s is three times the budget of 1/60 s, late enough to lower an adaptive scale.
    run(c, 0.05f, 200);
    EXPECT_FLOAT_EQ(c.scale(), 0.8f);
    // This setting does not pass through parseRenderScale(), so the controller has to enforce the
    // floor itself.
    c.setSetting({false, 0.2f});
    EXPECT_FLOAT_EQ(c.scale(), RenderScaleController::kMinScale) << "clamped to the floor";
}

TEST(RenderScaleControllerTest, LateFramesLowerTheScaleButNeverBelowTheFloor) {
    RenderScaleController c({true, 1.0f}, kBudget);
    run(c, kBudget, 100);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f) << "on time: full resolution";
    // 1.3 times the budget is about 21.7 ms a frame. A single window of such frames is enough for
    // a step down.
    run(c, kBudget * 1.3f, RenderScaleController::kWindow);
    EXPECT_FLOAT_EQ(c.scale(), RenderScaleController::kHighest) << "from 1 straight to the highest scale below it";
    // At three times the budget a scale chosen from the lateness alone would fall much further;
    // the limit of two steps keeps one bad window from ruining the picture.
    run(c, kBudget * 3.0f, RenderScaleController::kWindow);
    EXPECT_NEAR(c.scale(), RenderScaleController::kHighest - 2 * RenderScaleController::kStep, 1e-4f)
        << "at most two steps at a time";
    run(c, kBudget * 3.0f, 400);
    EXPECT_FLOAT_EQ(c.scale(), RenderScaleController::kMinScale);
    // Going up is slower than going down: it takes kCalmWindows windows on time for a single step,
    // where one late window lowers the scale at once.
    run(c, kBudget, RenderScaleController::kWindow * RenderScaleController::kCalmWindows);
    EXPECT_NEAR(c.scale(), RenderScaleController::kMinScale + RenderScaleController::kStep, 1e-4f) << "one step up";
}

TEST(RenderScaleControllerTest, StallsOddTimesAndTheFirstFramesAreNotCounted) {
    RenderScaleController c({true, 1.0f}, kBudget);
    // Frames at twice the budget would lower the scale if they counted, so an unchanged 1.0 shows
    // that the first window is passed over.
    run(c, kBudget * 2.0f, RenderScaleController::kWindow);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f) << "the first window warms up";
    // Zero and negative times are no real measurements, and half a second or more is a stall and
    // not a slow frame. A hundred of each must leave no trace.
    for (float t : {0.0f, -1.0f, 0.5f, 3.0f}) run(c, t, 100);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f);
}

TEST(RenderScaleControllerTest, OnTimeFramesRaiseItAgainAndAFailedTryWaitsLonger) {
    RenderScaleController c({true, 1.0f}, kBudget);
    // Uses up the warm-up window, so that the late window after it counts.
    run(c, kBudget, RenderScaleController::kWindow);
    run(c, kBudget * 1.3f, RenderScaleController::kWindow);
    float low = c.scale();
    ASSERT_LT(low, 1.0f);
    int calm = RenderScaleController::kWindow * RenderScaleController::kCalmWindows;
    // Stops one frame short of the wait, so the single frame that follows shows the exact point at
    // which the scale goes up.
    run(c, kBudget, calm - 1);
    EXPECT_FLOAT_EQ(c.scale(), low) << "not before a few seconds on time";
    run(c, kBudget, 1);
    float tried = c.scale();
    EXPECT_FLOAT_EQ(tried, 1.0f) << "from the highest scale below 1 straight back to 1";
    // The step up is late again: back down, and the next try comes after twice the wait.
    run(c, kBudget * 1.3f, RenderScaleController::kWindow);
    EXPECT_LT(c.scale(), tried);
    float back = c.scale();
    // The same number of frames that was enough for the first try must now change nothing; only
    // the second batch, making twice the wait, brings the next step up.
    run(c, kBudget, calm);
    EXPECT_FLOAT_EQ(c.scale(), back) << "the wait has doubled";
    run(c, kBudget, calm);
    EXPECT_GT(c.scale(), back);
}

}  // namespace
