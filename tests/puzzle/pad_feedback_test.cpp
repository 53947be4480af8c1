// Pad feedback: the answers a pad gives to what lands on it, its symbol and frame, and the
// door marker, in small scenes built as the pad-door prefab builds them.
#include "engine/core/camera.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/ui/ui.h"
#include "puzzle/door_marker.h"
#include "puzzle/pad_classes.h"
#include "puzzle/pad_feedback.h"
#include "tests/puzzle/puzzle_fixture.h"

namespace {

struct PadFeedbackScene : ::testing::Test, puzzletest::PuzzleScene {
    /// A box1targget pad with the prefab's children: plate, Door (with a sound), Frame,
    /// Symbol, Yes and No (a mark with a sound).
    engine::Object& framedPad(bool withAnimator = true) {
        auto& p = pad("box1targget", withAnimator);
        auto& plate = p.add<engine::MeshRenderer>();
        plate.meshScale = {2.8f, 0.06f, 1.6f};
        plate.emission = {0.1f, 0.1f, 0.1f};
        auto& door = scene->createObject("Door", &p);
        door.setLocalPosition({0, 1.5f, 20});
        door.add<engine::AudioSource>();
        scene->createObject("Frame", &p);
        scene->createObject("Symbol", &p).add<engine::MeshRenderer>();
        scene->createObject("Yes", &p).add<engine::AudioSource>();
        scene->createObject("No", &p).add<engine::AudioSource>();
        p.add<game::PadFeedback>();
        return p;
    }
    /// A carried shape: tagged, with a rigid body and its look.
    engine::Collider& body(const std::string& tag, const char* mesh = "box") {
        auto& c = shape(tag);
        c.object().add<engine::RigidBody>();
        c.object().add<engine::MeshRenderer>().mesh = mesh;
        return c;
    }
    static bool playing(engine::Object& pad, const char* child) {
        return pad.findChild(child)->find<engine::AudioSource>()->isPlaying();
    }
};

TEST_F(PadFeedbackScene, EachArrivalGetsTheAnswerThePadGives) {
    struct Case {
        const char* tag;
        bool rigidBody;
        bool withAnimator;
        const char* answer;  // "" stays quiet
    };
    const Case cases[] = {
        {"box1", true, true, "yes"},    // the pad's own shape
        {"box2", true, true, "yes"},    // its second entry
        {"star1", true, true, "no"},    // a shape the pad does not take
        {"box1", true, false, "no"},    // a pad without its controller takes nothing
        {"Player", true, true, ""},     // the character walks over quietly
        {"Untagged", true, true, ""},
        {"box3", false, true, ""},      // scenery, not a carried shape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.withAnimator ? "" : " (no controller)"));
        auto& p = framedPad(c.withAnimator);
        engine::Collider& s = c.rigidBody ? body(c.tag) : shape(c.tag);
        frame();
        enter(p, s);
        auto* fb = p.find<game::PadFeedback>();
        EXPECT_EQ(fb->lastAnswer(), c.answer);
        bool yes = std::string(c.answer) == "yes", no = std::string(c.answer) == "no";
        EXPECT_EQ(playing(p, "Yes"), yes);
        EXPECT_EQ(playing(p, "Door"), yes);
        EXPECT_EQ(playing(p, "No"), no);
        EXPECT_EQ(p.findChild("No")->activeSelf(), no);
        EXPECT_EQ(p.find<engine::MeshRenderer>()->emission.x > 0.5f, yes) << "the plate flashes on a match only";
    }
}

TEST_F(PadFeedbackScene, FlashAndMarkFadeAfterTheirTimeAndThePlateStaysLitWhileItsShapeIsOn) {
    auto& p = framedPad();
    auto& fb = *p.find<game::PadFeedback>();
    auto& plate = *p.find<engine::MeshRenderer>();
    auto& lamp = p.add<engine::PointLight>();
    lamp.intensity = 2.0f;
    auto& box = body("box1");
    auto& star = body("star1");
    frame();
    EXPECT_EQ(lamp.intensity, 0.0f) << "the pad's light is dark until a shape it takes arrives";
    enter(p, box);
    enter(p, star);
    for (int i = 0; i < 60; ++i) frame();  // one second, longer than both
    EXPECT_FLOAT_EQ(plate.emission.x, 0.1f + fb.lit.x) << "the flash is over; lit while box1 stays";
    EXPECT_FLOAT_EQ(lamp.intensity, 2.0f);
    EXPECT_FALSE(p.findChild("No")->activeSelf());
    EXPECT_EQ(fb.lastAnswer(), "no");
    leave(p, star);
    EXPECT_FLOAT_EQ(plate.emission.x, 0.1f + fb.lit.x) << "a shape it does not take leaving changes nothing";
    leave(p, box);
    EXPECT_FLOAT_EQ(plate.emission.x, 0.1f) << "back to its own glow";
    EXPECT_EQ(lamp.intensity, 0.0f);
    leave(p, box);  // a second exit (two colliders) does not go below zero
    enter(p, box);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FLOAT_EQ(plate.emission.x, 0.1f + fb.lit.x);
}

TEST_F(PadFeedbackScene, SymbolIsTheMeshOfTheShapeThePadTakesAndTheFrameFitsThePlate) {
    body("box2", "torus");  // a shape with one of the pad's tags
    auto& p = framedPad();
    frame();
    EXPECT_EQ(p.find<game::PadFeedback>()->symbolMesh(), "torus");
    EXPECT_EQ(p.findChild("Symbol")->find<engine::MeshRenderer>()->mesh, "torus");
    EXPECT_TRUE(p.findChild("Symbol")->activeSelf());
    EXPECT_FLOAT_EQ(p.findChild("Frame")->localScale().x, 2.8f / 1.6f);
    EXPECT_FLOAT_EQ(p.findChild("Frame")->localScale().z, 1.0f);
}

TEST_F(PadFeedbackScene, SymbolIsHiddenWhenNoShapeInTheSceneHasThePadsTags) {
    body("star1", "star");
    auto& p = framedPad();
    frame();
    EXPECT_EQ(p.find<game::PadFeedback>()->symbolMesh(), "");
    EXPECT_FALSE(p.findChild("Symbol")->activeSelf());
}

TEST_F(PadFeedbackScene, PadWithoutChildrenStillAnswers) {
    auto& p = pad("box1targget");
    p.add<game::PadFeedback>();
    frame();
    enter(p, body("box1"));
    EXPECT_EQ(p.find<game::PadFeedback>()->lastAnswer(), "yes");
    enter(p, body("star1"));
    EXPECT_EQ(p.find<game::PadFeedback>()->lastAnswer(), "no");
    frame();
}

// The marker shows toward a door the camera does not see, for its time, and never for one
// in view.
TEST_F(PadFeedbackScene, DoorMarkerShowsOnlyForADoorOutOfView) {
    auto& cam = scene->createObject("Camera");
    cam.setTag("MainCamera");
    cam.add<engine::Camera>();  // at the origin, looking along +z
    auto& hud = scene->createObject("Marker");
    hud.add<engine::UiRect>();
    auto& marker = hud.add<game::DoorMarker>();
    auto& mark = scene->createObject("Mark", &hud);
    auto& rect = mark.add<engine::UiRect>();
    frame();
    EXPECT_FALSE(mark.activeSelf());

    marker.point({0, 0, 10});  // straight ahead
    frame();
    EXPECT_FALSE(marker.showing());

    marker.point({-10, 0, -5});  // behind, to the left
    frame();
    EXPECT_TRUE(marker.showing());
    EXPECT_TRUE(mark.activeSelf());
    EXPECT_LT(rect.anchorMin.x, 0.5f) << "the mark sits on the door's side";
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_FALSE(marker.showing());
    EXPECT_FALSE(mark.activeSelf());

    // A pad's match points the marker at its door (20 units behind the camera).
    auto& p = framedPad();
    p.setLocalPosition({0, 0, -30});
    frame();
    enter(p, body("box1"));
    frame();
    EXPECT_TRUE(marker.showing());
}

}  // namespace
