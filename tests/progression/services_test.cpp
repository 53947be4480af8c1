/*
 * Tests the components that sit between the game and outside services or storage: the limit on
 * interstitial ads, the volume setting and the profile file. HouseAds stands in as the ads service
 * and records each call, so a test can count the ads that got through. The limit runs on game
 * time, which rt.frame advances and a time scale of 0 stops.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ads/ads.h"
#include "engine/core/runtime.h"
#include "progression/profile_store.h"
#include "progression/services.h"
#include "tests/support/scratch_dir.h"

namespace {

// A request passes only when game time is strictly greater than lastshowIntTime + 250. That field
// starts at -250 and takes the current time when an ad is shown.
TEST(Interstitial, AtMostOncePer250SecondsOfGameTime) {
    testsupport::ScratchDir scratch{"ads"};
    engine::Runtime rt(scratch.str());
    auto ads = std::make_shared<engine::HouseAds>();
    rt.setService<engine::AdsService>(ads);
    auto& scene = rt.newScene();
    auto& c = scene.createObject("ads").add<game::adsinterstitial>();
    EXPECT_EQ(c.androidGameID.size(), 7u);
    // The component initializes the ads service during its first frame, so there are no calls to
    // check before this.
    rt.frame(0.25f);
    ASSERT_FALSE(ads->calls.empty());
    EXPECT_EQ(ads->calls[0].what, "initialize");
    EXPECT_EQ(ads->calls[0].arg, c.androidGameID);
    EXPECT_FALSE(ads->calls[0].testMode);

    c.showInterstitial();  // game time 0.25 > -250 + 250
    EXPECT_EQ(ads->showCount(), 1);
    EXPECT_EQ(ads->calls.back().arg, "video");
    float first = c.lastshowIntTime;

    // 0.25 has an exact binary form, so 1000 steps add up to exactly 250 s and the boundary can be
    // tested. The small tolerance only guards the loop's end against an extra step.
    auto advance = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.25f) rt.frame(0.25f);
    };
    advance(250.0f);  // exactly 250 s later: refused
    EXPECT_FLOAT_EQ(rt.time().sinceStart(), first + 250.0f);
    c.showInterstitial();
    EXPECT_EQ(ads->showCount(), 1);
    rt.time().scale = 0.0f;  // paused time does not count
    advance(100.0f);
    c.showInterstitial();
    EXPECT_EQ(ads->showCount(), 1);
    rt.time().scale = 1.0f;
    // Game time is now 251.25, above 0.25 + 250, so the request passes.
    advance(1.0f);
    c.showInterstitial();
    EXPECT_EQ(ads->showCount(), 2);

    // A new component starts again at -250: its first request passes at once.
    auto& fresh = scene.createObject("ads2").add<game::adsinterstitial>();
    fresh.showInterstitial();
    EXPECT_EQ(ads->showCount(), 3);
}

TEST(Volume, PassedUnchangedToTheMixer) {
    testsupport::ScratchDir scratch{"volume"};
    engine::Runtime rt(scratch.str());
    auto& scene = rt.newScene();
    auto& mixer = scene.createObject("mixer").add<engine::AudioMixer>();
    auto& v = scene.createObject("vol").add<game::volumscribt>();
    v.Setvolume(-12.5f);  // no mixer yet: nothing happens
    v.audioMixer = &mixer;
    for (float x : {-80.0f, -12.5f, 0.0f, 20.0f, -300.0f}) {
        v.Setvolume(x);
        // Starts at 1, a value not among the cases, so a getFloat that left it untouched would be
        // noticed. The -300 case shows that the component does not clamp.
        float got = 1;
        ASSERT_TRUE(mixer.getFloat("volume", got));
        EXPECT_FLOAT_EQ(got, x);
    }
}

// The map holds one value of each kind used here, float, integer and string, and the comparison
// covers the kinds as well as the values.
TEST(ProfileStore, RoundTripsAndRejectsDamage) {
    game::ProfileMap m{{"music", -6.5f}, {"runs", std::int32_t(3)}, {"name", std::string("Ada")}};
    auto bytes = game::encodeProfile(m);
    auto back = game::decodeProfile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, m);
    // Tries every shorter length from 0 to size - 1, so a cut must be noticed even where it falls
    // between two entries.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(game::decodeProfile(std::span(bytes.data(), cut))) << cut;
    // encodeProfile accepts numbers that are not finite; the refusal comes on decoding.
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(game::decodeProfile(game::encodeProfile({{"music", bad}}))) << bad;
}

}  // namespace

namespace {

// The names lead out of the directory, are no plain file name, or collide with the unlock record's
// file. Each is replaced by the first frame, with exactly one log entry.
TEST(ProfileStore, ANameThatIsNotAPlainFileOfItsOwnFallsBackToProfileBin) {
    const char* names[] = {"../outside.bin", "/etc/profile", "..", "", "unlocklevel.levels", "unlocklevel.levels.tmp"};
    testsupport::ScratchDir scratch{"profile"};
    for (const char* name : names) {
        engine::Runtime rt(scratch.str());
        rt.log().capture();
        auto& store = rt.newScene().createObject("profile").add<game::ProfileStore>();
        // Has to be set before the first frame, which is when the name is checked.
        store.fileName = name;
        rt.frame(0.016f);
        EXPECT_EQ(store.fileName, "Profile.bin") << name;
        EXPECT_EQ(rt.log().captured().size(), 1u) << name;
    }
    engine::Runtime rt(scratch.str());
    auto& store = rt.newScene().createObject("profile").add<game::ProfileStore>();
    store.fileName = "Settings.bin";
    rt.frame(0.016f);
    EXPECT_EQ(store.fileName, "Settings.bin");
}

}  // namespace
