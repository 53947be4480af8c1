/*
 * Sends presses through real frames to check that the house interstitial keeps them from the game
 * below, closes on a tap or after its showing time, and gives way to a service set earlier. Setup
 * follows a fixed path: modules, a scene with a full-screen PointerLog, one frame before the first
 * input, then initialize and show. Each runtime is declared after its scratch folder, so it is
 * destroyed before the folder is removed.
 */
#include <gtest/gtest.h>

#include "engine/ads/ads_module.h"
#include "tests/ui/ui_fixture.h"
#include "tests/support/scratch_dir.h"

using uitest::PointerLog;

namespace {

// The interstitial takes presses whichever module comes first in the frame.
class HouseInterstitial : public ::testing::TestWithParam<bool> {};

TEST_P(HouseInterstitial, TakesEveryPressUntilATapOrTimeCloseIt) {
    const bool adsFirst = GetParam();
    testsupport::ScratchDir scratch{"ads"};
    engine::Runtime rt{scratch.str()};
    engine::registerUiComponents(rt.registry());
    if (adsFirst) rt.addModule(engine::makeAdsModule(rt));
    rt.addModule(engine::makeUiModule());
    if (!adsFirst) rt.addModule(engine::makeAdsModule(rt));
    auto* ads = dynamic_cast<engine::HouseAds*>(rt.service<engine::AdsService>());
    ASSERT_TRUE(ads);

    auto& o = rt.newScene().createObject("game");
    auto& r = o.add<engine::UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    auto& log = o.add<PointerLog>();
    rt.frame(0.016f);

    ads->initialize("1234567", false);
    ads->show("video");
    rt.frame(0.016f, {engine::InputEvent::down(0, {100, 100})});  // the tap that closes it
    EXPECT_FALSE(ads->showing);
    // This release belongs to the tap that closed the ad, so the game must not see it either,
    // although nothing covers the game by now.
    rt.frame(0.016f, {engine::InputEvent::up(0, {100, 100})});
    EXPECT_TRUE(log.events.empty());
    rt.frame(0.016f, {engine::InputEvent::down(0, {100, 100})});
    EXPECT_EQ(log.events, std::vector<std::string>{"down0"});

    // Left alone it closes after its showing time, also while the game is paused.
    rt.time().scale = 0.0f;
    ads->show("video");
    // 240 frames of 1/60 s make 4 s and the ad still shows; 61 more make 301 frames, just over 5
    // s, and it has closed.
    for (int i = 0; i < 4 * 60; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(ads->showing);
    for (int i = 0; i < 61; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_FALSE(ads->showing);
    EXPECT_EQ(ads->showCount(), 2);
    ASSERT_FALSE(ads->calls.empty());
    EXPECT_EQ(ads->calls[0].what, "initialize");
    EXPECT_EQ(ads->calls[0].arg, "1234567");
}

INSTANTIATE_TEST_SUITE_P(ModuleOrder, HouseInterstitial, ::testing::Bool());

TEST(HouseInterstitialSetup, KeepsAServiceTheApplicationSet) {
    testsupport::ScratchDir scratch{"ads"};
    engine::Runtime rt{scratch.str()};
    auto own = std::make_shared<engine::HouseAds>();
    rt.setService<engine::AdsService>(own);
    // The service is set before the module is built, so the module leaves it in place and house()
    // is null.
    engine::AdsModule module(rt);
    EXPECT_EQ(module.house(), nullptr);
    EXPECT_EQ(rt.service<engine::AdsService>(), own.get());
}

}  // namespace
