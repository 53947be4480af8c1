// The orbit input family: the drag turns the orbit per pixel whatever the frame split, the
// camera sits on the member's circle looking at its point without roll, the joystick and
// pose buttons reach the character, and missing references end the frame's work where
// they are needed.
#include <gtest/gtest.h>

#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"
#include "player/orbit_inputs.h"
#include "tests/player/player_fixture.h"

using playertest::kFrame;

namespace {

constexpr float kEps = 1e-3f;

void expectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Orbit : playertest::PlayerScene {
    engine::Object* cam = nullptr;
    engine::Object* player = nullptr;
    game::FixedTouchField* field = nullptr;

    Orbit() {
        cam = &camera({0, 10, -10}, {0, 0, 0});
        // Made before the player so the field samples before the orbit reads it in a frame
        // (the engine's order; nothing relies on it but these exact per-frame checks).
        field = &scene->createObject("TouchField").add<game::FixedTouchField>();
        player = &scene->createObject("Player");
        player->setWorldPosition({3, 1, -2});
    }
    template <class M>
    M& orbit() {
        auto& o = player->add<M>();
        o.TouchField = field;
        return o;
    }
    /// Holds the field with a pointer that moves by `dx` pixels every frame (mouse, so no UI is needed).
    void drag(glm::vec2 perFrame, int n) {
        glm::vec2 p{600, 300};
        field->onPointerDown({-1, p});
        for (int i = 0; i < n; ++i) {
            p += perFrame;
            rt.frame(kFrame, {engine::InputEvent::move(-1, p)});
        }
        field->onPointerUp({-1, p});
        frames(2);
    }
};

TEST_F(Orbit, MainMenuCirclesByItsStepEveryFrame) {
    auto& o = orbit<game::mainmenucontrol>();
    field->onPointerDown({-1, {0, 0}});  // it does not read the drag
    rt.frame(kFrame, {engine::InputEvent::move(-1, {500, 0})});
    frames(99);
    EXPECT_NEAR(o.CameraAngle, 40.0f, kEps);
    const glm::vec3 p = player->worldPosition();
    expectNear(cam->worldPosition(), p + glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) * glm::vec3(5, 4, 8));
    SCOPED_TRACE("look-at height 0: the object itself");
    expectNear(cam->forward(), glm::normalize(p - cam->worldPosition()), kEps);
}

TEST_F(Orbit, EveryMemberIsRegisteredWithTheFieldsOfItsColumns) {
    ASSERT_EQ(game::kOrbitMemberCount, 22u);
    for (const game::OrbitRow& row : game::kOrbitRows) {
        SCOPED_TRACE(row.name);
        const engine::ComponentType* t = rt.registry().find(row.name);
        ASSERT_NE(t, nullptr);
        const bool joystick = row.steer != game::OrbitSteer::FixedStep;
        EXPECT_EQ(t->field("LeftJoystick") != nullptr, joystick);
        EXPECT_EQ(t->field("Button") != nullptr, row.poseButtons);
        EXPECT_EQ(t->field("Button2") != nullptr, row.poseButtons);
        EXPECT_NE(t->field("TouchField"), nullptr);
        EXPECT_NE(t->field("CameraAngleSpeed"), nullptr);
        EXPECT_EQ(t->field("Control"), nullptr) << "found at activation, not scene data";

        // Created with its default speed; at angle 0 the camera stands at the plain offset.
        auto& made = t->addTo(*player);
        const auto* speed = static_cast<const float*>(t->field("CameraAngleSpeed")->address(made));
        EXPECT_FLOAT_EQ(*speed, row.defaultSpeed);
        ASSERT_TRUE(game::placeOrbitCamera(*player, row, 0.0f));
        const glm::vec3 p = player->worldPosition();
        expectNear(cam->worldPosition(), p + glm::vec3(row.offset.x, row.offset.y, row.offset.z));
        made.setEnabled(false);
    }
}

struct OrbitWithCharacter : Orbit {
    game::ThirdPersonUserControl* control = nullptr;
    game::ThirdPersonCharacter* character = nullptr;
    game::FixedButton* button = nullptr;
    game::FixedButton* button2 = nullptr;
    engine::Joystick* joystick = nullptr;

    OrbitWithCharacter() {
        control = &player->add<game::ThirdPersonUserControl>();
        character = &player->add<game::ThirdPersonCharacter>();
        button = &scene->createObject("Pose1").add<game::FixedButton>();
        button2 = &scene->createObject("Pose2").add<game::FixedButton>();
        auto& js = scene->createObject("Joystick");
        auto& r = js.add<engine::UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.position = {200, 200};
        r.size = {200, 200};
        r.scale = 1.0f;
        joystick = &js.add<engine::Joystick>();
    }
    template <class M>
    M& wired() {
        auto& o = orbit<M>();
        o.LeftJoystick = joystick;
        if constexpr (M::kHasPoseButtons) {
            o.Button = button;
            o.Button2 = button2;
        }
        return o;
    }
    /// Pushes the joystick to full length along a direction `degrees` off screen up, toward +x.
    void push(float degrees) {
        float a = glm::radians(degrees);
        joystick->setFromPointer(glm::vec2(200, 200) + 100.0f * glm::vec2(std::sin(a), std::cos(a)));
    }
};

TEST_F(OrbitWithCharacter, HorizontalDragTurnsByTheSpeedPerPixelWhateverTheFrameSplit) {
    struct Case {
        const char* name;
        glm::vec2 perFrame;
        int frames;
        float degrees;
    };
    const Case cases[] = {
        {"100 px in one frame", {100, 0}, 1, 20.0f},
        {"100 px over 25 frames", {4, 0}, 25, 20.0f},
        {"to the left", {-10, 0}, 5, -10.0f},
        {"vertical only", {0, 15}, 10, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = wired<game::thirdpirsolinputlevel4>();
        drag(c.perFrame, c.frames);
        EXPECT_NEAR(o.CameraAngle, c.degrees, kEps);
        o.setEnabled(false);  // retire this case's member
    }
}

TEST_F(OrbitWithCharacter, CameraStandsOnTheCircleAndLooksAtThePointWithoutRoll) {
    auto& o = wired<game::thirdpirsolinputlevel12>();
    o.CameraAngle = 90.0f;
    frames(1);
    const glm::vec3 p = player->worldPosition();
    expectNear(cam->worldPosition(), p + glm::vec3(0, 5, -4));
    expectNear(cam->forward(), glm::normalize(p + glm::vec3(0, 1, 0) - cam->worldPosition()));
    EXPECT_NEAR(cam->right().y, 0.0f, kEps) << "no roll";

    // No finger: the angle stays and the camera follows the walking character.
    player->setWorldPosition({-5, 0, 7});
    frames(3);
    EXPECT_EQ(o.CameraAngle, 90.0f);
    expectNear(cam->worldPosition(), glm::vec3(-5, 0, 7) + glm::vec3(0, 5, -4));
}

TEST_F(OrbitWithCharacter, SnappedJoystickGivesTheSameInputReadRawOrAsValues) {
    PLAYER_REQUIRE_UI();
    joystick->snapX = joystick->snapY = true;
    wired<game::ThirdPersonInput>();
    struct Case {
        float degreesOffUp;
        float h, v;
    };
    const Case cases[] = {{90, 1, 0}, {30, 1, 1}, {10, 0, 1}, {-150, -1, -1}, {180, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesOffUp);
        push(c.degreesOffUp);
        frames(1);
        EXPECT_FLOAT_EQ(control->Hinput, c.h);
        EXPECT_FLOAT_EQ(control->Vinput, c.v);
        EXPECT_FLOAT_EQ(joystick->horizontal(), c.h) << "the level members ask the joystick";
        EXPECT_FLOAT_EQ(joystick->vertical(), c.v);
    }
    // Switches off: the raw vector as it is.
    joystick->snapX = joystick->snapY = false;
    push(30);
    frames(1);
    EXPECT_NEAR(control->Hinput, 0.5f, kEps);
    EXPECT_NEAR(control->Vinput, 0.866f, kEps);
}

TEST_F(OrbitWithCharacter, PoseButtonsDriveBothMagnetFlagsAndTheMapMemberLeavesThem) {
    PLAYER_REQUIRE_UI();
    wired<game::thirdpirsolinputlevel7>();
    button->onPointerDown({0, {}});
    button2->onPointerDown({1, {}});
    push(0);
    frames(1);
    EXPECT_TRUE(character->m_magnet);
    EXPECT_TRUE(character->m_magnet2);
    EXPECT_FLOAT_EQ(control->Vinput, 1.0f);
    button->onPointerUp({0, {}});
    frames(1);
    EXPECT_FALSE(character->m_magnet);
    EXPECT_TRUE(character->m_magnet2);

    // The map member has no buttons: the flags stay as last written.
    player->find<game::thirdpirsolinputlevel7>()->setEnabled(false);
    wired<game::ThirdPersonInputmap>();
    button2->onPointerUp({1, {}});
    frames(1);
    EXPECT_TRUE(character->m_magnet2);
    EXPECT_FLOAT_EQ(control->Vinput, 1.0f);
}

TEST_F(OrbitWithCharacter, MissingReferenceEndsTheFrameAtTheStepThatNeedsIt) {
    PLAYER_REQUIRE_UI();
    auto& o = wired<game::thirdpirsolinputlevel5>();
    push(0);
    field->onPointerDown({-1, {0, 0}});
    auto dragFrame = [&](float x) { rt.frame(kFrame, {engine::InputEvent::move(-1, {x, 0})}); };

    // No second pose button: the first flag is written, the rest of the frame is not.
    o.Button2 = nullptr;
    button->onPointerDown({0, {}});
    const glm::vec3 camBefore = cam->worldPosition();
    dragFrame(50);
    EXPECT_TRUE(character->m_magnet);
    EXPECT_EQ(control->Vinput, 0.0f);
    EXPECT_EQ(o.CameraAngle, 0.0f);
    EXPECT_EQ(cam->worldPosition(), camBefore);

    // Buttons back, no main camera: input and angle still follow; the next frame starts over.
    o.Button2 = button2;
    cam->setActive(false);
    dragFrame(100);
    EXPECT_FLOAT_EQ(control->Vinput, 1.0f);
    EXPECT_NEAR(o.CameraAngle, 10.0f, kEps);
    cam->setActive(true);
    dragFrame(100);
    expectNear(cam->worldPosition(),
               player->worldPosition() + glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)) * glm::vec3(4, 6, 3));

    // A destroyed joystick ends the frame before the drag is read.
    scene->destroy(joystick->object());
    frames(1);
    dragFrame(200);
    EXPECT_NEAR(o.CameraAngle, 10.0f, kEps);
}

}  // namespace
