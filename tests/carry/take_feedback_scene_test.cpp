// The take feedback in a level built from the real prefabs (the HUD, the character, shape
// boxes), driven through touch events: the lit TAKE, the highlighted next shape, taps
// shorter than a frame, and the carry and tap sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/autopilot.h"
#include "app/game_app.h"
#include "carry/carry_sounds.h"
#include "carry/take_light.h"
#include "carry/tap_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/scenefile/scene_files.h"
#include "engine/ui/ui.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The full HUD, the character, Box1 (pickupbox, reach 2.5) ahead and Box2 (cickupbox, reach
// 2.0) off to the side; both controllers are wired to the HUD's take button.
const char* kLevel = R"({
  "scene": "Take feedback",
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -8], "rotation": [35, 0, 0],
      "components": [ { "type": "Camera" } ] },
    { "name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [ { "type": "BoxCollider" } ] },
    { "prefab": "prefabs/hud.json", "name": "HUD" },
    { "prefab": "prefabs/character.json", "position": [0, 0, 0],
      "components": [ { "type": "ThirdPersonInput", "LeftJoystick": "/HUD/Controls/Joystick",
                        "Button": "/HUD/Controls/Pose1", "Button2": "/HUD/Controls/Pose2",
                        "TouchField": "/HUD/Controls/TouchField" } ] },
    { "prefab": "prefabs/shape-box.json", "name": "Box1", "tag": "box1", "position": [0, 0.4, 6],
      "components": [ { "type": "pickupbox", "item": ".", "tempParent": "/Player/CarryParent",
                        "guide": "/Player/CarryParent/CarryPoint",
                        "Button3": "/HUD/Controls/Take", "Button4": "/HUD/Controls/Throw" } ] },
    { "prefab": "prefabs/shape-box.json", "name": "Box2", "tag": "box2", "position": [-8, 0.4, 2],
      "components": [ { "type": "cickupbox", "item": ".", "tempParent": "/Player/CarryParent",
                        "guide": "/Player/CarryParent/CarryPoint",
                        "Button3": "/HUD/Controls/Take", "Button4": "/HUD/Controls/Throw" } ] }
  ]
})";

// Each test starts with load(), which fills box1 and light; both point into the loaded scene, so a
// second load() replaces them. The members are initialised in the order they are declared: the
// scratch directory has to exist before dir is taken from it and rt gets a path inside dir.
struct TakeFeedback : ::testing::Test {
    testsupport::ScratchDir scratch{"take-feedback"};
    fs::path dir = scratch.path();
    engine::Runtime rt{(dir / "data").string()};
    engine::Object* box1 = nullptr;
    game::TakeLight* light = nullptr;
    // Keeps the log capture and installGame to one run per runtime, because a test may call load()
    // more than once on the same rt.
    bool installed = false;

    // Assembles a content folder from the shared assets under SHAPES_SOURCE_DIR and a scene list
    // with a single entry, then loads scene 0 and runs a frame. A failed ASSERT returns from this
    // function only, so callers wrap it in ASSERT_NO_FATAL_FAILURE; without that they would go on
    // with null pointers.
    void load(const std::string& level = kLevel) {
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        fs::path content = dir / "content";
        fs::create_directories(content / "scenes");
        // Entries that the source folder lacks are skipped. Overwriting matters on a second
        // load(), when the copies of the first are still there.
        for (const char* shared : {"prefabs", "controllers", "sounds", "sprites", "settings.json"})
            if (fs::exists(fs::path(src) / "content" / shared))
                fs::copy(fs::path(src) / "content" / shared, content / shared,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Each temporary stream is closed at the end of its statement, so the files are complete
        // on disk before the scene source reads them.
        std::ofstream(content / "scenes.json") << R"({ "scenes": ["scenes/take.json"] })";
        std::ofstream(content / "scenes" / "take.json") << level;
        // Class values outlive a scene load, so they are reset before each one; otherwise the
        // state of one case could reach the next.
        engine::resetClassValues();
        if (!installed) {
            rt.log().capture();
            app::installGame(rt);
            installed = true;
        }
        rt.setSceneSource(engine::makeSceneSource(rt, content.string()));
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow(0, error)) << error;
        box1 = rt.scene()->findPath("Box1");
        auto* lightObject = rt.scene()->findPath("HUD/TakeLight");
        ASSERT_NE(box1, nullptr);
        ASSERT_NE(lightObject, nullptr);
        light = lightObject->find<game::TakeLight>();
        ASSERT_NE(light, nullptr);
        // A first frame without input lets the new components activate before a test reads their
        // state.
        frame();
    }
    void frame(const std::vector<engine::InputEvent>& events = {}) { rt.frame(1.0f / 60.0f, events); }
    // Gives a touch position in screen coordinates from the element's current layout. A path that
    // is not found gives (-1, -1); an element that is found must have a UiRect.
    glm::vec2 centreOf(const char* path) {
        auto* element = rt.scene()->findPath(path);
        return element ? element->find<engine::UiRect>()->screenRect(rt.screenSize()).center() : glm::vec2(-1.0f);
    }
    // Reads the carry state from the hierarchy: the level names CarryParent as tempParent for both
    // boxes. An object at the top level has no parent and counts as not held.
    bool held(const engine::Object* o) const { return o->parent() && o->parent()->name() == "CarryParent"; }
    // The ray starts at y = 5 and runs 10 units down to y = -5, past the floor centred at y =
    // -0.5, so a miss means there is no working physics world.
    bool physicsIsReal() {
        engine::RaycastHit hit;
        return engine::raycast(*rt.scene(), {0, 5, 0}, {0, -1, 0}, hit, 10.0f);
    }
};

TEST_F(TakeFeedback, ThePendingHighlightNamesTheShapeThatIsThenTaken) {
    ASSERT_NO_FATAL_FAILURE(load());
    if (!physicsIsReal()) GTEST_SKIP() << "needs the physics world";
    EXPECT_FALSE(light->lit()) << "no request yet";
    EXPECT_EQ(light->highlighted(), nullptr);
    auto* lit = rt.scene()->findPath("HUD/TakeLight/Lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_FALSE(lit->activeSelf());

    fs::path script = dir / "walk.json";
    // TAKE comes first, while Box1 is 6 units away and its reach is 2.5, so the request has to
    // stand during the walk. The box comes into reach near z = 3.5, before the walk's goal at z =
    // 5.
    std::ofstream(script) << R"({ "name": "take walk", "steps": [
        {"take": true}, {"walk": [0, 5], "within": 0.3}, {"wait": 0.3} ] })";
    std::string error;
    auto pilot = app::Autopilot::load(script.string(), error);
    ASSERT_TRUE(pilot) << error;
    std::string lastHighlight;
    bool litBeforePickUp = false;
    int framesHighlighted = 0;
    // At 60 frames a second the bound is 1800 frames, or 30 seconds of game time, so a walk that
    // gets stuck ends in a failed assertion and not in an endless loop.
    for (int i = 0; i < 60 * 30 && !pilot->finished() && !held(box1); ++i) {
        std::vector<engine::InputEvent> events;
        pilot->beforeFrame(rt, events);
        frame(events);
        pilot->afterFrame(rt);
        // Leaving before the samples below keeps them to frames in which the box was not yet held.
        if (held(box1)) break;
        // Overwritten on each lit frame, so it ends up with the state of the Lit object in the
        // last such frame before the pick-up.
        if (light->lit()) litBeforePickUp = lit->activeSelf();
        if (auto* h = light->highlighted()) {
            lastHighlight = h->name();
            ++framesHighlighted;
        }
    }
    ASSERT_TRUE(held(box1)) << "the request took Box1";
    EXPECT_TRUE(litBeforePickUp) << "TAKE was lit while the request stood";
    EXPECT_EQ(lastHighlight, "Box1") << "the highlight named the shape that was then taken";
    EXPECT_GT(framesHighlighted, 2) << "shown before the pick-up, not only at it";
    // One more frame makes the checks independent of whether the light or the pick-up ran first in
    // the frame of the pick-up.
    frame();
    EXPECT_NE(light->highlighted(), box1) << "a held shape is no longer the next one";
    EXPECT_TRUE(light->lit()) << "Box2's class still has its request";
    auto* sounds = rt.scene()->findPath("HUD/CarrySounds")->find<game::CarrySounds>();
    EXPECT_EQ(sounds->pickUps(), 1);
    EXPECT_TRUE(rt.scene()->findPath("HUD/CarrySounds/PickUp")->find<engine::AudioSource>()->isPlaying());

    glm::vec2 at = centreOf("HUD/Controls/Throw");
    frame({engine::InputEvent::down(4, at)});
    frame({engine::InputEvent::up(4, at)});
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(held(box1));
    EXPECT_EQ(sounds->drops(), 1);
}

// A press and its release in one frame raise the request as a longer tap does; with the box
// in reach it is taken.
TEST_F(TakeFeedback, TapsShorterThanAFrameStillTake) {
    // Moves Box1 from z = 6 to z = 2, inside its reach of 2.5, so no walk is needed; 11 is the
    // length of the replaced text.
    const std::string near = std::string(kLevel).replace(std::string(kLevel).find("[0, 0.4, 6]"), 11, "[0, 0.4, 2]");
    struct Case { const char* name; bool sameFrame; };
    for (const Case c : {Case{"press and release in one frame", true}, Case{"release a frame later", false}}) {
        SCOPED_TRACE(c.name);
        // The box is held at the end of the first case, so each case starts from a freshly loaded
        // level.
        ASSERT_NO_FATAL_FAILURE(load(near));
        glm::vec2 at = centreOf("HUD/Controls/Take");
        if (c.sameFrame) {
            frame({engine::InputEvent::down(3, at), engine::InputEvent::up(3, at)});
        } else {
            frame({engine::InputEvent::down(3, at)});
            frame({engine::InputEvent::up(3, at)});
        }
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_TRUE(held(box1));
    }
}

TEST_F(TakeFeedback, EveryHudButtonClicksThroughTheOneHudSound) {
    ASSERT_NO_FATAL_FAILURE(load());
    auto* hud = rt.scene()->findPath("HUD");
    EXPECT_GE(hud->find<game::TapSounds>()->buttons(), 5) << "take, throw, jump, the poses and pause at least";
    for (const char* button : {"HUD/Controls/Take", "HUD/Controls/Throw"})
        EXPECT_NE(rt.scene()->findPath(button)->find<game::TapSound>(), nullptr) << button;
    // The one AudioSource sits on the HUD object itself, while the buttons carry only a TapSound.
    auto* click = hud->find<engine::AudioSource>();
    EXPECT_FALSE(click->isPlaying());
    glm::vec2 at = centreOf("HUD/Controls/Throw");
    frame({engine::InputEvent::down(3, at)});
    // Checked before the release is sent: the click has to start with the press.
    EXPECT_TRUE(click->isPlaying());
    frame({engine::InputEvent::up(3, at)});
}

}  // namespace
