// The game's controller files in content/controllers, driven the way the game drives them.
#include <cmath>
#include <filesystem>

#include "engine/core/content_path.h"
#include "engine/core/math.h"
#include "tests/anim/anim_fixture.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::Object;

// Builds the jointed figure that the character controller poses, and reads its parts back by path
// from the root, such as "Figure/ArmL".
class ContentControllers : public AnimFixture {
protected:
    /// The character's figure as the character prefab builds it (joints at the origins).
    Object& character(const std::string& name = "Player") {
        Object& root = make(name);
        Object& figure = make("Figure", &root);
        struct Part {
            const char* name;
            glm::vec3 at;
        } parts[] = {{"Hips", {0, 0.9f, 0}},      {"Torso", {0, 0.95f, 0}},    {"Head", {0, 1.5f, 0}},
                     {"ArmL", {-0.3f, 1.35f, 0}}, {"ArmR", {0.3f, 1.35f, 0}}, {"LegL", {-0.12f, 0.9f, 0}},
                     {"LegR", {0.12f, 0.9f, 0}}};
        // The parts are siblings directly under Figure, so turning the torso does not carry the
        // head or arms along; a pose has to move each part itself.
        for (auto& p : parts) make(p.name, &figure).setLocalPosition(p.at);
        return root;
    }
    // The lookup result is dereferenced at once, so the path must name a child that exists.
    static Object& part(Object& root, const char* path) { return *root.findChild(path); }
    /// Direction a limb hanging along -y points to now, in world space.
    static glm::vec3 limb(Object& root, const char* path) { return part(root, path).worldRotation() * glm::vec3(0, -1, 0); }
};

TEST_F(ContentControllers, EveryControllerFileLoads) {
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(engine::contentPath("controllers"))) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::string error;
        EXPECT_TRUE(engine::loadController(entry.path().string(), error)) << error;
    }
    // Without a lower bound, a folder holding no controller files would pass, as the loop would
    // check nothing.
    EXPECT_GE(files, 10);
}

TEST_F(ContentControllers, CharacterHasTheParametersAndStatesTheLocomotionUses) {
    Object& c = character();
    Animator& a = animated(c, "controllers/character.json");
    // One frame runs first, because animated() only assigns the controller's path.
    run(1.0f / 60.0f);
    ASSERT_TRUE(a.hasController());
    using engine::ParamType;
    const std::pair<const char*, ParamType> expected[] = {
        {"Forward", ParamType::Float}, {"Turn", ParamType::Float},  {"Jump", ParamType::Float},
        {"JumpLeg", ParamType::Float}, {"Crouch", ParamType::Bool}, {"OnGround", ParamType::Bool},
        {"magnet", ParamType::Bool},   {"magnet2", ParamType::Bool}, {"die", ParamType::Bool}};
    for (auto& [name, type] : expected) {
        SCOPED_TRACE(name);
        // An assertion rather than an expectation: the next line dereferences the pointer.
        ASSERT_NE(a.param(name), nullptr);
        EXPECT_EQ(a.param(name)->type, type);
    }
    EXPECT_EQ(a.currentStateName(0), "Grounded");
    EXPECT_EQ(errors(), 0);
}

TEST_F(ContentControllers, CharacterWalksAtTwoAndAHalfUnitsPerSecondAtFullForward) {
    // Half forward gives half the speed, while turning on the spot and a negative Forward must not
    // move the character at all.
    const struct {
        float forward, turn, speed;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 1.25f}, {1.0f, 0.0f, 2.5f}, {0.0f, 1.5f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Forward " << c.forward << " Turn " << c.turn);
        Object& o = character();
        Animator& a = animated(o, "controllers/character.json");
        a.setFloat("Forward", c.forward);
        a.setFloat("Turn", c.turn);
        // Exactly one frame, run before the start position is taken, so the start-up frame does
        // not count towards the measured distance.
        run(1.0f / 50.0f, 1.0f / 50.0f);
        glm::vec3 start = o.worldPosition();
        run(2.0f, 1.0f / 50.0f);
        glm::vec3 moved = o.worldPosition() - start;
        // The 2 s run makes 100 frames; at Forward 0.5 the character should be 2.5 units further
        // along z, which is 1.25 per second.
        EXPECT_NEAR(moved.z / 2.0f, c.speed, 1e-3f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
        scene->destroy(o);
        // A frame of zero length gives the runtime a pass after the destroy without advancing game
        // time, before the next case makes another character of the same name.
        rt.frame(0.0f);
    }
}

TEST_F(ContentControllers, CharacterStatesFollowTheirParameters) {
    Object& o = character();
    Animator& a = animated(o, "controllers/character.json");
    run(0.1f);
    // Flags carry over from step to step, so the order of the rows matters. The third row clears
    // `die` while Crouch is still set from the first, so its "Grounded" is only the way out of
    // Dead and the state expected after the wait is Crouching.
    const struct {
        const char* set;
        bool value;
        const char* state;
    } steps[] = {
        {"Crouch", true, "Crouching"}, {"die", true, "Dead"},     {"die", false, "Grounded"},
        {"Crouch", false, "Grounded"}, {"OnGround", false, "Airborne"}, {"die", true, "Dead"},
        {"die", false, "Grounded"},    {"OnGround", true, "Grounded"},
    };
    // From Dead the character goes back to Grounded; from there it follows the other flags.
    for (auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.set << " = " << s.value);
        a.setBool(s.set, s.value);
        run(0.5f);
        // Applies to the seventh row: `die` is cleared while OnGround is still false from the
        // fifth, so half a second later the character has already gone on to Airborne.
        if (std::string(s.state) == "Grounded" && !a.getBool("OnGround")) {
            EXPECT_EQ(a.currentStateName(0), "Airborne");
            continue;
        }
        if (std::string(s.state) == "Grounded" && a.getBool("Crouch")) {
            EXPECT_EQ(a.currentStateName(0), "Crouching");
            continue;
        }
        EXPECT_EQ(a.currentStateName(0), s.state);
    }
}

TEST_F(ContentControllers, DeadLiesTheFigureDownAndStandsItUpAgain) {
    Object& o = character();
    Animator& a = animated(o, "controllers/character.json");
    run(0.1f);
    Object& figure = part(o, "Figure");
    a.setBool("die", true);
    run(1.0f);
    // The y of the turned up vector is the cosine of the tilt: below 0.05 means within about 3
    // degrees of lying flat, and above 0.999 further down means within about 3 degrees of upright.
    EXPECT_LT(std::abs((figure.worldRotation() * glm::vec3(0, 1, 0)).y), 0.05f);  // up now lies flat
    a.setBool("die", false);
    run(1.0f);
    EXPECT_GT((figure.worldRotation() * glm::vec3(0, 1, 0)).y, 0.999f);
}

TEST_F(ContentControllers, MagnetPosesMoveOnlyTheArms) {
    // The third case sets both flags and expects the same arms as magnet2 alone, so magnet2 takes
    // precedence.
    const struct {
        bool magnet, magnet2;
        glm::vec3 arms;  // where the arms point
    } cases[] = {{true, false, {0, 0, 1}}, {false, true, {0, 1, 0}}, {true, true, {0, 1, 0}}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magnet << c.magnet2);
        Object& plain = character("Plain");
        Object& posed = character("Posed");
        Animator& pa = animated(plain, "controllers/character.json");
        Animator& ma = animated(posed, "controllers/character.json");
        // Both figures get the same Forward value and the same frames, so their walk cycles stay
        // in step and a difference between them comes from the magnet flags. Root motion is off,
        // so they walk in place.
        for (Animator* x : {&pa, &ma}) {
            x->applyRootMotion = false;
            x->setFloat("Forward", 1.0f);
        }
        ma.setBool("magnet", c.magnet);
        ma.setBool("magnet2", c.magnet2);
        run(0.75f);
        // Layer 1 holds the arm poses; the locomotion states checked in the other tests are on
        // layer 0.
        EXPECT_EQ(ma.currentStateName(1), c.magnet2 ? "Up" : "Forward");
        // A dot product above 0.95 puts the arm within about 18 degrees of the expected direction.
        for (const char* arm : {"Figure/ArmL", "Figure/ArmR"})
            EXPECT_GT(glm::dot(limb(posed, arm), c.arms), 0.95f) << arm;
        for (const char* leg : {"Figure/LegL", "Figure/LegR", "Figure/Torso", "Figure"}) {
            glm::quat p = part(plain, leg).localRotation(), m = part(posed, leg).localRotation();
            // q and -q are the same rotation, hence the absolute value. The limit allows about
            // half a degree between the two figures.
            EXPECT_GT(std::abs(glm::dot(p, m)), 0.99999f) << leg;
        }
        // The control: if the walk alone already brought the arm near this direction, the check on
        // the posed figure would prove nothing.
        EXPECT_LT(glm::dot(limb(plain, "Figure/ArmL"), c.arms), 0.9f);  // the walk swing alone
        ma.setBool("magnet", false);
        ma.setBool("magnet2", false);
        run(0.5f);
        EXPECT_EQ(ma.currentStateName(1), "Idle");
        // With the flags cleared the arm must be back in the walk, and in the same phase as the
        // figure that never left it.
        EXPECT_GT(std::abs(glm::dot(part(plain, "Figure/ArmL").localRotation(), part(posed, "Figure/ArmL").localRotation())), 0.99999f);
        scene->destroy(plain);
        scene->destroy(posed);
        rt.frame(0.0f);
    }
}

TEST_F(ContentControllers, DoorsSinkFromWhereverTheLevelPutsThemAndReverseMidWay) {
    const char* names[] = {"open", "open2", "open3", "open4", "open5", "open6"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        Object& wall = make("Wall");
        Object& door = make("Door", &wall);
        // A start away from the origin shows that the controller moves the door relative to its
        // own place; a controller writing absolute positions would fail the checks below.
        door.setLocalPosition({5, 2, -3});
        // The first file has no number: i = 0 gives door-open.json with "open", i = 1 gives
        // door-open2.json with "open2", and so on up to 6.
        std::string file = i == 0 ? "controllers/door-open.json" : "controllers/door-open" + std::to_string(i + 1) + ".json";
        Animator& a = animated(wall, file);
        run(0.2f);
        EXPECT_EQ(a.currentStateName(0), "Closed");
        EXPECT_EQ(door.localPosition(), glm::vec3(5, 2, -3));
        a.setBool(names[i], true);
        // Slightly longer than the 0.8 s the door takes for its 3.5 units, so the movement has
        // ended when the height is read.
        run(0.9f);
        EXPECT_EQ(a.currentStateName(0), "Open");
        EXPECT_NEAR(door.localPosition().y, 2.0f - 3.5f, 1e-4f);
        EXPECT_FLOAT_EQ(door.localPosition().x, 5.0f);
        a.setBool(names[i], false);
        run(0.9f);
        EXPECT_NEAR(door.localPosition().y, 2.0f, 1e-4f);
        scene->destroy(wall);
        rt.frame(0.0f);
    }

    // Closing half-way open: the door turns back from where it is, without a jump.
    Object& wall = make("Wall");
    Object& door = make("Door", &wall);
    Animator& a = animated(wall, "controllers/door-open.json");
    run(0.1f);
    a.setBool("open", true);
    run(0.4f);
    float y = door.localPosition().y;
    // 0.4 s is half of the travel time, so half of 3.5 units; the tolerance is a little more than
    // the 0.073 units the door covers in one frame.
    EXPECT_NEAR(y, -1.75f, 0.1f);
    a.setBool("open", false);
    const float dt = 1.0f / 60.0f;
    for (int f = 0; f < 60; ++f) {
        rt.frame(dt);
        float now = door.localPosition().y;
        // Full speed is 3.5 / 0.8 = 4.375 units per second, about 0.073 per frame. A door that
        // snapped to its fully open place before closing would move about 1.75 in one frame and
        // fail here.
        ASSERT_LE(std::abs(now - y), 3.5f / 0.8f * dt + 1e-4f) << "frame " << f;
        y = now;
    }
    EXPECT_NEAR(y, 0.0f, 1e-4f);
}

TEST_F(ContentControllers, PlatformRisesOnOpenAndComesDownOnCloseEvenAfterALongHold) {
    Object& lift = make("Lift");
    Object& deck = make("Deck", &lift);
    Animator& a = animated(lift, "controllers/platform.json");
    run(0.1f);
    EXPECT_EQ(a.currentStateName(0), "Down");
    EXPECT_FLOAT_EQ(deck.localPosition().y, 0.0f);
    // The platform control sets the trigger in every frame its button is held.
    const float dt = 1.0f / 60.0f;
    for (int f = 0; f < 200; ++f) {  // 3.3 s: past the top, still holding
        // Still set in frames where the platform is already Up, which is what could leave a
        // trigger pending for later.
        a.setTrigger("open");
        rt.frame(dt);
    }
    EXPECT_EQ(a.currentStateName(0), "Up");
    EXPECT_NEAR(deck.localPosition().y, 4.0f, 1e-4f);
    a.setTrigger("close");
    run(3.0f);
    EXPECT_EQ(a.currentStateName(0), "Down");
    EXPECT_NEAR(deck.localPosition().y, 0.0f, 1e-4f);
    // A trigger left over from the hold could lift the platform again once it is down, so it must
    // have been cleared by now.
    EXPECT_FALSE(a.getTrigger("open"));
}

TEST_F(ContentControllers, SpinTurnsAboutUpAndBobRisesAQuarterUnit) {
    Object& shape = make("Shape");
    shape.setLocalPosition({0, 1, 0});
    animated(shape, "controllers/spin.json");
    Object& beacon = make("Beacon");
    beacon.setLocalPosition({3, 2, 0});
    animated(beacon, "controllers/bob.json");
    // Both start outside the beacon's range on the wrong side, so the first frame replaces them.
    float low = 10.0f, high = -10.0f;
    const float dt = 1.0f / 60.0f;
    for (int f = 0; f < 90; ++f) {  // 1.5 s
        rt.frame(dt);
        low = std::min(low, beacon.localPosition().y);
        high = std::max(high, beacon.localPosition().y);
    }
    glm::vec3 facing = shape.worldRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(facing.x, 1.0f, 0.02f);  // a quarter turn of a 6 s spin, +z toward +x
    // Spinning must leave the position exactly as it was set, hence no tolerance.
    EXPECT_EQ(shape.localPosition(), glm::vec3(0, 1, 0));
    // The bob is added to the beacon's own height of 2: it never dips below that, and it has to
    // reach its peak of 2.25 within the 1.5 s.
    EXPECT_NEAR(low, 2.0f, 1e-3f);
    EXPECT_NEAR(high, 2.25f, 1e-3f);
    EXPECT_FLOAT_EQ(beacon.localPosition().x, 3.0f);
}

}  // namespace
}  // namespace animtest
