/*
 * Tests playback of an audio source inside a running scene: restart, looping, muting, hiding,
 * unusable clips and scene changes. The tests start a source, advance game time with rt.frame or
 * frames, then compare the source's own state with what level measures in the rendered output.
 * Position and sound are checked separately because a source can advance while silent.
 */
#include <gtest/gtest.h>

#include "tests/audio/audio_fixture.h"

namespace {

struct Source : audiotest::AudioFixture, ::testing::Test {};

TEST_F(Source, PlayStartsFromTheBeginningEvenWhilePlaying) {
    auto& s = source("sounds/second.wav");
    rt.frame(0.1f);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    frames(5);
    // Each frames step is 0.1 s, so five of them put the position at 0.5 s.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playbackTime(), 0.5f, 1e-4f);
    s.play();  // restart
    EXPECT_FLOAT_EQ(s.playbackTime(), 0.0f);
    // Counted from the restart: nine frames reach 0.9 s, still inside the clip, and two more reach
    // 1.1 s.
    frames(9);
    EXPECT_TRUE(s.isPlaying());
    frames(2);  // past the end of the one-second clip
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playCount(), 2);
}

TEST_F(Source, LoopingClipWrapsAndTimeScaleDoesNotMatter) {
    auto& s = source("sounds/second.wav", true);
    rt.time().scale = 0.0f;  // a paused game still plays its sounds
    s.play();
    // Thirteen frames are 1.3 s, which wraps to 0.3 s in the one-second clip. With the scale at
    // zero, only unscaled frame time can give this position.
    frames(13);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playbackTime(), 0.3f, 1e-4f);
}

TEST_F(Source, MutedSourceKeepsPlayingSilently) {
    auto& s = source("sounds/second.wav", true);
    s.play();
    rt.frame(0.1f);
    EXPECT_GT(level(100), 0.4f);
    s.mute = true;
    // One frame before muting and three after give 0.4 s, so muting must not stop the position
    // from advancing.
    frames(3);
    level(10);  // the gain ramps down within a few milliseconds
    EXPECT_LT(level(100), 1e-6f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playbackTime(), 0.4f, 1e-4f);
    s.mute = false;
    rt.frame(0.1f);
    level(10);
    EXPECT_GT(level(100), 0.4f);
}

TEST_F(Source, PlayOnActivateAndHidingStopsIt) {
    auto& o = scene->createObject("late");
    o.setActive(false);
    auto& s = o.add<engine::AudioSource>();
    s.clip = "sounds/second.wav";
    s.loop = true;
    s.playOnActivate = true;
    rt.frame(0.1f);
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio->sourceCount(), 1u);
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->sourceCount(), 0u);
    // The source has already left the count by being hidden, so destroying its object must not
    // remove it a second time.
    scene->destroy(o);
    rt.frame(0.1f);
    EXPECT_EQ(audio->sourceCount(), 0u);
}

TEST_F(Source, PlayedWhileHiddenPlaysItsClipOnceShown) {
    auto& o = scene->createObject("hidden");
    o.setActive(false);
    auto& s = o.add<engine::AudioSource>();
    s.clip = "sounds/second.wav";
    s.play();
    // Playback counts from the moment of showing: five frames later the position is 0.5 s.
    o.setActive(true);
    frames(5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playbackTime(), 0.5f, 1e-4f);
}

TEST_F(Source, MissingOrBrokenClipLogsOnceAndPlaysSilence) {
    writeFile("sounds/broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    auto& missing = source("sounds/nope.json");
    auto& broken = source("sounds/broken.wav");
    rt.frame(0.1f);
    // Playing three times must give one log entry per clip, not one per attempt, while playCount
    // still rises each time.
    for (int i = 0; i < 3; ++i) {
        missing.play();
        broken.play();
        rt.frame(0.1f);
    }
    EXPECT_FALSE(missing.isPlaying());
    EXPECT_FALSE(broken.isPlaying());
    EXPECT_EQ(missing.playCount(), 3);
    EXPECT_EQ(level(100), 0.0f);
    ASSERT_EQ(rt.log().captured().size(), 2u);
    EXPECT_NE(rt.log().captured()[0].text.find("sounds/nope.json"), std::string::npos);
    EXPECT_NE(rt.log().captured()[1].text.find("RIFF"), std::string::npos);
}

TEST_F(Source, SceneChangeDropsTheOldScenesSources) {
    source("sounds/second.wav", true).play();
    rt.frame(0.1f);
    EXPECT_GT(level(50), 0.0f);
    rt.newScene("next");
    rt.frame(0.1f);
    EXPECT_EQ(audio->sourceCount(), 0u);
    EXPECT_EQ(level(50), 0.0f);
}

}  // namespace
