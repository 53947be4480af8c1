/*
 * Tests the path from a mixer's volume in decibels to the rendered samples. The first test checks
 * the conversion on a bare mixer; the others run a scene and render its output, covering pausing,
 * volume kept across scenes, resampling and rendering from a second thread. Gain changes are
 * ramped, so the tests render a short stretch with level(10) before measuring a new steady level.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/audio/audio_fixture.h"

namespace {

TEST(Mixer, VolumeParameterInDecibels) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB / 20), so -20 gives 0.1 and 6.0206 gives 2. From -80 down the gain is exactly
    // zero, although -79.9 still gives about 1e-4. At the top it is capped at 10, which is why 100
    // dB does not give 100000.
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-79.9f, 1.0116e-4f}, {-80, 0}, {-200, 0}, {6.0206f, 2}, {100, 10}};
    for (const Case& c : cases) {
        engine::AudioMixer m;
        EXPECT_TRUE(m.setFloat("volume", c.db));
        float back = 0;
        EXPECT_TRUE(m.getFloat("volume", back));
        EXPECT_EQ(back, c.db);  // kept as given, outside the range too
        EXPECT_NEAR(m.masterGain(), c.gain, c.gain * 1e-3f + 1e-7f) << c.db;
    }
    engine::AudioMixer m;
    float v = 0;
    // Parameter names are case-sensitive, and a refused set leaves the volume at its default of 0
    // dB.
    EXPECT_FALSE(m.setFloat("Volume", -10));
    EXPECT_FALSE(m.getFloat("pitch", v));
    EXPECT_EQ(m.volume, 0.0f);
}

struct Mixing : audiotest::AudioFixture, ::testing::Test {};

TEST_F(Mixing, SceneMixerScalesTheMasterOutputAndPauseSilences) {
    auto& mixer = scene->createObject("mixer").add<engine::AudioMixer>();
    source("sounds/second.wav", true).play();
    rt.frame(0.1f);
    level(10);
    EXPECT_NEAR(level(100), 0.5f, 1e-3f);
    mixer.setFloat("volume", -6.0206f);
    rt.frame(0.1f);
    level(10);
    EXPECT_NEAR(level(100), 0.25f, 1e-3f);
    mixer.setFloat("volume", -80.0f);
    rt.frame(0.1f);
    level(10);
    EXPECT_EQ(level(100), 0.0f);

    mixer.setFloat("volume", 0.0f);
    rt.frame(0.1f);
    // Pausing must silence the very next samples, so nothing is rendered first to let a ramp
    // finish; resuming does need that.
    audio->setPaused(true);
    EXPECT_EQ(level(100), 0.0f);
    audio->setPaused(false);
    level(10);
    EXPECT_NEAR(level(100), 0.5f, 1e-3f);
}

// The menu sets the volume; the levels have no mixer of their own, and the menu loaded
// again gets a new mixer component: the run keeps the one value throughout.
TEST_F(Mixing, OneMixerForTheWholeRun) {
    auto& menuMixer = scene->createObject("mixer").add<engine::AudioMixer>();
    rt.frame(0.1f);
    menuMixer.setFloat("volume", -6.0206f);

    scene = &rt.newScene("level without a mixer");
    source("sounds/second.wav", true).play();
    rt.frame(0.1f);
    level(10);
    EXPECT_NEAR(level(100), 0.25f, 1e-3f) << "the level plays at the chosen volume";

    scene = &rt.newScene("menu again");
    auto& again = scene->createObject("mixer").add<engine::AudioMixer>();
    rt.frame(0.1f);
    float v = 0;
    ASSERT_TRUE(again.getFloat("volume", v));
    EXPECT_EQ(v, -6.0206f) << "a new scene's mixer is the run's mixer";
    EXPECT_NEAR(audio->masterGain(), 0.5f, 1e-3f);
}

TEST_F(Mixing, DeviceResamplesAndMixesStereoToMono) {
    std::vector<int> lr;
    for (int i = 0; i < 8; ++i) lr.insert(lr.end(), {16384, 0});  // left 0.5, right silent
    writeFile("sounds/lr.wav", audiotest::wavBytes(2, 16, 500, lr));
    source("sounds/lr.wav").play();
    // A frame of zero length leaves the clip at its start when rendering begins.
    rt.frame(0.0f);
    // 8 clip frames at half the output rate last 16 output frames.
    std::vector<float> out(20);
    // Eight frames at 500 Hz last 16 ms, or 16 output frames at 1000 Hz. Index 10 is therefore
    // inside the clip and index 17 past its end.
    audio->render(out.data(), 20, 1, 1000);
    EXPECT_NEAR(out[10], 0.25f, 1e-3f);  // (0.5 + 0) / 2, after the gain ramp
    EXPECT_EQ(out[17], 0.0f);            // ended
}

TEST_F(Mixing, DeviceThreadRendersWhileTheGameRuns) {
    auto& s = source("sounds/second.wav", true);
    s.play();
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (!done) audio->render(out.data(), 256, 2, 48000);
    });
    // Mutes and restarts at different periods while the other thread renders, so the two changes
    // meet in varying combinations.
    for (int i = 0; i < 200; ++i) {
        s.mute = (i % 3) == 0;
        if (i % 7 == 0) s.play();
        rt.frame(1.0f / 60.0f);
    }
    done = true;
    // The thread uses local variables by reference and must end before they do; destroying a
    // std::thread that is still joinable would also terminate the program.
    device.join();
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
