/*
 * Plays the menu, by-name loader, station sign and timed hide against a real engine::Runtime,
 * stepping it with rt.frame(seconds) and checking what each frame leaves behind. A load spans
 * frames: Loadlevel shows the loading screen at once, the next frame reports the file as read, and
 * the one after replaces the scene. EmptyScenes supplies the scenes to load, and the Menus fixture
 * builds the starting scene with a wired menu. The progress text is also tested alone, as a plain
 * function of the load progress.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "progression/hide_after.h"
#include "progression/menus.h"
#include "progression/progress_text.h"
#include "progression/scene_by_name.h"
#include "progression/station_sign.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(ProgressText, GeneralFormatWithTheDeviceSeparator) {
    struct Case {
        float op;
        const char* point;
    };
    const Case cases[] = {{0.0f, "0%"},         {0.1f, "11.11111%"}, {0.45f, "50%"},
                          {0.5f, "55.55556%"},  {0.75f, "83.33334%"}, {0.9f, "100%"},
                          {0.95f, "100%"},      {1.0f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(game::progressText(c.op, '.'), c.point) << c.op;
    // The separator replaces the decimal point only where there is one, so 50% reads the same with
    // either.
    EXPECT_EQ(game::progressText(0.75f, ','), "83,33334%");
    EXPECT_EQ(game::progressText(0.45f, ','), "50%");
    // Very small values switch to exponent form, with a capital E and at least two exponent
    // digits.
    EXPECT_EQ(game::formatGeneral(1.111111e-05f, '.'), "1.111111E-05");
}

// A scene list of empty scenes, so loads can be watched frame by frame.
struct EmptyScenes : engine::SceneSource {
    struct P : engine::PreparedScene {};
    // Build indices run from 0 to 20, so "s20" is the last name that exists and "s21" the first
    // that does not.
    int sceneCount() const override { return 21; }
    std::string sceneName(int i) const override { return "s" + std::to_string(i); }
    std::unique_ptr<engine::PreparedScene> prepare(int, std::string&) override { return std::make_unique<P>(); }
    bool instantiate(engine::PreparedScene&, engine::Scene& scene, std::string&) override {
        scene.createObject("root");
        return true;
    }
};

// The three pointers stay null until pauseMenu() has run, and they point into the scene it makes.
// Once a load has replaced that scene they must not be followed, so tests that load successfully
// look at rt.scene() afterwards. The scratch directory is declared before the runtime because the
// runtime is constructed from its path.
struct Menus : ::testing::Test {
    testsupport::ScratchDir scratch{"menus"};
    engine::Runtime rt{scratch.str()};
    engine::Object* screen = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* text = nullptr;

    // Makes the current scene build index 3, with a menu wired to a loading screen, slider and
    // text. Tests that expect index 3 later are checking that this scene was not replaced.
    game::pausemenuu& pauseMenu() {
        rt.setSceneSource(std::make_shared<EmptyScenes>());
        auto& scene = rt.newScene("level", 3);
        screen = &scene.createObject("Loading");
        // Starts hidden, so that a visible loading screen can only come from a load.
        screen->setActive(false);
        slider = &scene.createObject("Slider").add<engine::Slider>();
        text = &scene.createObject("Percent").add<engine::Text>();
        auto& m = scene.createObject("Menu").add<game::pausemenuu>();
        m.loadingScreen = screen;
        m.slider = slider;
        m.progressText = text;
        return m;
    }
};

TEST_F(Menus, LoadingScreenAndFirstPercentageInTheFrameOfTheCall) {
    auto& m = pauseMenu();
    rt.frame(0.016f);
    // A marker text: finding "0%" below, with no frame in between, proves that Loadlevel itself
    // writes the first percentage.
    text->text = "scene text";
    m.Loadlevel(5);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(text->text, "0%");
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    rt.frame(0.016f);  // the file is read: 0.9
    EXPECT_EQ(text->text, "100%");
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    rt.frame(0.016f);  // replaced
    EXPECT_EQ(rt.scene()->buildIndex(), 5);
    // The routine that followed the load must end with it and not live on beside the new scene.
    EXPECT_EQ(rt.routineCount(), 0u);
}

// The time scale belongs to the runtime and not to a scene, so a load leaves it at 0. Loading
// counts frames and not game time, which is why two frames are enough even while paused.
TEST_F(Menus, PauseThenLoadLeavesTheNewScenePaused) {
    auto& m = pauseMenu();
    rt.frame(0.016f);
    m.pause();
    EXPECT_FLOAT_EQ(rt.time().scale, 0.0f);
    m.Loadlevel(0);
    rt.frame(0.016f);
    rt.frame(0.016f);
    ASSERT_EQ(rt.scene()->buildIndex(), 0);
    EXPECT_FLOAT_EQ(rt.time().scale, 0.0f);
    // Game time stands still in the new scene too, until a menu there calls resume().
    float t = rt.time().sinceStart();
    rt.frame(0.016f);
    EXPECT_FLOAT_EQ(rt.time().sinceStart(), t);
    auto& m2 = rt.scene()->createObject("m").add<game::pausemenuu>();
    m2.resume();
    EXPECT_FLOAT_EQ(rt.time().scale, 1.0f);
}

TEST_F(Menus, ALevelThatFailsToLoadSaysSoThenLeavesThePlayerWhereTheyWere) {
    struct Broken : EmptyScenes {
        std::unique_ptr<engine::PreparedScene> prepare(int, std::string& error) override {
            error = "scenes/level05.json:3: broken";
            return nullptr;
        }
    };
    auto& m = pauseMenu();
    // Must come after pauseMenu(), which installs the working EmptyScenes and would overwrite this
    // source.
    rt.setSceneSource(std::make_shared<Broken>());
    rt.log().capture();
    rt.frame(0.016f);
    m.Loadlevel(5);
    rt.frame(0.016f);
    rt.frame(0.016f);
    // The failed load keeps scene 3, so the screen and text pointers are still valid for the
    // checks that follow.
    EXPECT_EQ(rt.scene()->buildIndex(), 3);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(text->text, game::kLoadFailedText);
    // Stops after 200 frames, 3.2 s of game time, so a message that never goes away fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && screen->activeSelf(); ++i) rt.frame(0.016f);
    EXPECT_FALSE(screen->activeSelf()) << "the message goes after a moment";
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(Menus, QuitAsksTheApplicationToQuit) {
    auto& m = pauseMenu();
    m.QuitGame();
    EXPECT_TRUE(rt.quitRequested());
}

// Only the loading screen is unset; slider and text stay wired. No frame runs before Loadlevel, so
// the load must also work when called before the menu's first frame.
TEST_F(Menus, MissingLoadingScreenStillLoads) {
    auto& m = pauseMenu();
    m.loadingScreen = nullptr;
    m.Loadlevel(2);
    rt.frame(0.016f);
    rt.frame(0.016f);
    EXPECT_EQ(rt.scene()->buildIndex(), 2);
}

// The loader sits on an object of its own, so it reaches the menu through the pointer set here.
// "s7" resolves to build index 7.
TEST_F(Menus, SceneByNameLoadsTheNamedSceneThroughItsMenu) {
    auto& m = pauseMenu();
    auto& loader = rt.scene()->createObject("Yard").add<game::SceneByName>();
    loader.menu = &m;
    rt.frame(0.016f);
    loader.Loadscene("s7");
    EXPECT_TRUE(screen->activeSelf()) << "the menu's loading screen is shown";
    rt.frame(0.016f);
    rt.frame(0.016f);
    EXPECT_EQ(rt.scene()->buildIndex(), 7);
}

// Here the loader's menu pointer is left unset, and it has to use the pausemenuu on its own
// object. An unknown name is logged and starts no load, so the loading screen stays hidden, and
// the same loader can still load a valid name afterwards.
TEST_F(Menus, SceneByNameFindsTheNameOnItsMenusObjectAndRefusesAnUnknownName) {
    auto& m = pauseMenu();
    auto& loader = m.object().add<game::SceneByName>();
    rt.log().capture();
    rt.frame(0.016f);
    loader.Loadscene("no such scene");
    rt.frame(0.016f);
    rt.frame(0.016f);
    EXPECT_EQ(rt.scene()->buildIndex(), 3) << "nothing is loaded";
    EXPECT_FALSE(screen->activeSelf());
    ASSERT_FALSE(rt.log().captured().empty());
    EXPECT_NE(rt.log().captured().back().text.find("no scene called 'no such scene'"), std::string::npos);

    loader.Loadscene("s12");
    rt.frame(0.016f);
    rt.frame(0.016f);
    EXPECT_EQ(rt.scene()->buildIndex(), 12);
    EXPECT_EQ(game::buildIndexNamed(EmptyScenes{}, "s20"), 20);
    EXPECT_EQ(game::buildIndexNamed(EmptyScenes{}, "s21"), -1);
}

TEST(StationSign, TheCharacterArrivingShowsItsSignAloneOthersChangeNothing) {
    testsupport::ScratchDir scratch{"station-sign"};
    engine::Runtime rt{scratch.str()};
    auto& scene = rt.newScene();
    auto& signs = scene.createObject("Signs");
    auto& mine = scene.createObject("Lift");
    auto& other = scene.createObject("Laser");
    mine.setParent(&signs);
    other.setParent(&signs);
    // The two signs start the opposite way round from the expected result, so both changes can be
    // seen.
    mine.setActive(false);
    auto& station = scene.createObject("LiftStation");
    station.add<engine::BoxCollider>().isTrigger = true;
    station.add<game::StationSign>().sign = &mine;
    auto& character = scene.createObject("Player");
    character.setTag("Player");
    auto& body = character.add<engine::CapsuleCollider>();
    auto& shape = scene.createObject("Box1");
    shape.setTag("box1");
    auto& shapeBody = shape.add<engine::BoxCollider>();
    rt.frame(0.016f);

    // Enter events are sent directly, with no movement or physics needed. A puzzle shape entering
    // the station must leave both signs as they were.
    scene.sendEnter(station, shapeBody);
    EXPECT_FALSE(mine.activeSelf());
    EXPECT_TRUE(other.activeSelf());
    scene.sendEnter(station, body);
    EXPECT_TRUE(mine.activeSelf());
    EXPECT_FALSE(other.activeSelf());
}

TEST(HideAfter, HidesAfterItsGameTimeNotWhilePausedAndCountsAgainWhenShown) {
    testsupport::ScratchDir scratch{"hide-after"};
    engine::Runtime rt{scratch.str()};
    auto& hint = rt.newScene().createObject("Hint");
    hint.add<game::HideAfter>().seconds = 1.0f;
    // Nine frames of 0.1 s stop short of the one second limit.
    for (int i = 0; i < 9; ++i) rt.frame(0.1f);
    EXPECT_TRUE(hint.activeSelf()) << "0.9 s shown";
    rt.time().scale = 0.0f;  // the pause menu
    for (int i = 0; i < 30; ++i) rt.frame(0.1f);
    EXPECT_TRUE(hint.activeSelf()) << "paused time does not count";
    rt.time().scale = 1.0f;
    // Two frames take the counted time from 0.9 to 1.1 s, past the limit whatever the rounding
    // error of adding 0.1 repeatedly.
    rt.frame(0.1f);
    rt.frame(0.1f);
    EXPECT_FALSE(hint.activeSelf());
    hint.setActive(true);  // shown again: a fresh second
    for (int i = 0; i < 9; ++i) rt.frame(0.1f);
    EXPECT_TRUE(hint.activeSelf());
    rt.frame(0.1f);
    rt.frame(0.1f);
    EXPECT_FALSE(hint.activeSelf());
}

}  // namespace
