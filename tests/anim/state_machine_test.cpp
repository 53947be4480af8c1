// The state machine on small controllers written for each case.
#include "engine/core/math.h"
#include "tests/anim/anim_fixture.h"

namespace animtest {
namespace {

using engine::Animator;

// Writes small controllers with simple clips, steps an Animator through them and checks what can
// be seen from outside: state names, triggers still set, normalised time and the local placement
// of child objects. Curve paths such as Body/Arm follow object names below the Animator's object,
// so the children are made before the first frame. That frame binds the controller and also steps
// it, so the timing tests run it separately before they measure.
class StateMachine : public AnimFixture {};

TEST_F(StateMachine, ATriggerIsConsumedByExactlyOneTransitionAndOtherwiseStaysSet) {
    auto path = writeController("triggers", R"({
      "parameters": [ { "name": "t", "type": "trigger" } ],
      "layers": [
        { "states": [ { "name": "A", "transitions": [ { "to": "B", "conditions": ["t"] } ] },
                      { "name": "B", "transitions": [ { "to": "C", "conditions": ["t"] } ] },
                      { "name": "C" } ] },
        { "states": [ { "name": "X", "transitions": [ { "to": "Y", "conditions": ["t"] } ] }, { "name": "Y" } ] }
      ] })");
    Animator& a = animated(make("M"), path);
    run(1.0f / 60.0f);
    a.setTrigger("t");
    // One frame in which three transitions want "t": A to B, B to C, and X to Y in layer 1. Only
    // the first may have it, so layer 0 must not hop on to C either.
    run(1.0f / 60.0f);
    EXPECT_EQ(a.currentStateName(0), "B");
    EXPECT_EQ(a.currentStateName(1), "X");  // layer 0 took it first
    EXPECT_FALSE(a.getTrigger("t"));
    run(0.5f);
    EXPECT_EQ(a.currentStateName(0), "B");  // not fired again by the same setting

    a.setTrigger("t");
    run(1.0f / 60.0f);
    EXPECT_EQ(a.currentStateName(0), "C");
    EXPECT_EQ(a.currentStateName(1), "X");

    // C has no transitions, so layer 0 leaves the trigger for the layer after it.
    a.setTrigger("t");  // now only layer 1 can take it
    run(1.0f / 60.0f);
    EXPECT_EQ(a.currentStateName(1), "Y");
    EXPECT_FALSE(a.getTrigger("t"));

    a.setTrigger("t");  // nothing takes it any more: it stays set
    run(0.5f);
    EXPECT_TRUE(a.getTrigger("t"));
}

TEST_F(StateMachine, NormalisedTimeAdvancesWithPlaybackAndStateSpeed) {
    auto path = writeController("speed", R"({
      "clips": { "two": { "length": 2, "loop": true } },
      "layers": [ { "states": [ { "name": "Play", "motion": "two" } ] },
                  { "states": [ { "name": "Fast", "motion": "two", "speed": 3 } ] } ] })");
    // One second of playback of a two-second clip advances normalised time by speed / 2. At speed
    // 4 that is 2.0: the value counts whole loops instead of wrapping at 1. Layer 1 has a state
    // speed of 3 on top, so it gains three times as much.
    const struct {
        float speed;
        float expected0;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.5f}, {2.0f, 1.0f}, {4.0f, 2.0f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Animator& a = animated(make("M"), path);
        a.speed = c.speed;
        run(1.0f / 60.0f);  // activation frame: binds, then steps
        // Taken after the activation frame, so that its step isn't counted in the measured second.
        float before0 = a.normalizedTime(0), before1 = a.normalizedTime(1);
        run(1.0f, 1.0f / 50.0f);
        EXPECT_NEAR(a.normalizedTime(0) - before0, c.expected0, 1e-4f);
        EXPECT_NEAR(a.normalizedTime(1) - before1, 3.0f * c.expected0, 1e-4f);
    }
}

TEST_F(StateMachine, ExitTimeAndCrossFade) {
    auto path = writeController("fade", R"({
      "parameters": [ { "name": "go", "type": "bool" } ],
      "clips": { "left": { "length": 1, "curves": [ { "path": "Part", "position": [[0, [0, 0, 0]]] } ] },
                 "right": { "length": 1, "curves": [ { "path": "Part", "position": [[0, [10, 0, 0]]] } ] },
                 "loop": { "length": 1, "loop": true } },
      "layers": [
        { "states": [ { "name": "Left", "motion": "left", "transitions": [ { "to": "Right", "exitTime": 1, "duration": 0.5 } ] },
                      { "name": "Right", "motion": "right" } ] },
        { "states": [ { "name": "Loop", "motion": "loop", "transitions": [ { "to": "Done", "exitTime": 0.5, "conditions": ["go"] } ] },
                      { "name": "Done" } ] }
      ] })");
    auto& o = make("M");
    auto& part = make("Part", &o);
    Animator& a = animated(o, path);
    const float dt = 1.0f / 40.0f;
    run(dt, dt);   // activation
    // With the activation frame the time is now about 0.925, still short of the exit time of 1.
    run(0.9f, dt);
    EXPECT_EQ(a.currentStateName(0), "Left");
    EXPECT_NEAR(part.localPosition().x, 0.0f, 1e-5f);
    // Passes 1.0, at about 1.025. From the start of the fade the current state is already the
    // destination.
    run(0.1f, dt);  // exit time reached: fading in
    EXPECT_EQ(a.currentStateName(0), "Right");
    EXPECT_TRUE(a.inTransition(0));
    run(0.25f, dt);
    // Half of the 0.5 s fade from x = 0 to x = 10. One frame is 0.025 / 0.5 of it, or 0.5 units,
    // so the tolerance allows for being a frame off.
    EXPECT_NEAR(part.localPosition().x, 5.0f, 0.6f);
    // 0.55 s since the fade began, longer than its 0.5 s, so only Right's pose is left.
    run(0.3f, dt);
    EXPECT_FALSE(a.inTransition(0));
    EXPECT_FLOAT_EQ(part.localPosition().x, 10.0f);

    // Layer 1 loops: "go" raised after the exit time of this cycle waits for the next one.
    // Its time now is about 1.6.
    a.setBool("go", true);
    // The exit time of 0.5 comes round at 1.5, already past, and then at 2.5. This run ends near
    // 2.1 and the next near 2.6, so only the second crosses it.
    run(0.5f, dt);
    EXPECT_EQ(a.currentStateName(1), "Loop");
    run(0.5f, dt);
    EXPECT_EQ(a.currentStateName(1), "Done");
}

TEST_F(StateMachine, KeysActRelativeToTheRestPlacementAndLayersOverrideOnlyTheirMask) {
    auto path = writeController("rest", R"({
      "parameters": [ { "name": "raise", "type": "bool" } ],
      "clips": {
        "pose": { "curves": [
          { "path": "Body/Arm", "position": [[0, [0, 1, 0]]], "rotation": [[0, [30, 0, 0]]], "scale": [[0, [2, 2, 2]]] },
          { "path": "Body/Leg", "rotation": [[0, [10, 0, 0]]], "active": [[0, false]] } ] },
        "raised": { "curves": [ { "path": "Body/Arm", "rotation": [[0, [90, 0, 0]]] }, { "path": "Body/Leg", "rotation": [[0, [90, 0, 0]]] } ] }
      },
      "layers": [
        { "states": [ { "name": "Pose", "motion": "pose" } ] },
        { "mask": ["Body/Arm"], "states": [
            { "name": "Rest", "transitions": [ { "to": "Raised", "conditions": ["raise"] } ] },
            { "name": "Raised", "motion": "raised" } ] }
      ] })");
    auto& o = make("M");
    auto& body = make("Body", &o);
    auto& arm = make("Arm", &body);
    auto& leg = make("Leg", &body);
    const glm::quat armRest = engine::eulerDegrees({0, 90, 0});
    // A rest placement with no neutral values, set before the first frame: keys applied as
    // absolute values would give different results below.
    arm.setLocalPosition({3, 4, 5});
    arm.setLocalRotation(armRest);
    arm.setLocalScale({1, 2, 3});
    Animator& a = animated(o, path);
    run(1.0f / 60.0f);

    // Takes the absolute value because q and -q are the same rotation. The limit allows about half
    // a degree of difference.
    auto near = [](const glm::quat& x, const glm::quat& y) { return std::abs(glm::dot(x, y)) > 0.99999f; };
    // Position keys are added to the rest (4 + 1 = 5), rotation keys are multiplied on its right,
    // and scale keys multiply it by component (1, 2, 3 by 2 gives 2, 4, 6).
    EXPECT_EQ(arm.localPosition(), glm::vec3(3, 5, 5));
    EXPECT_TRUE(near(arm.localRotation(), armRest * engine::eulerDegrees({30, 0, 0})));
    EXPECT_EQ(arm.localScale(), glm::vec3(2, 4, 6));
    EXPECT_TRUE(near(leg.localRotation(), engine::eulerDegrees({10, 0, 0})));
    EXPECT_FALSE(leg.activeSelf());

    a.setBool("raise", true);
    run(2.0f / 60.0f);
    EXPECT_EQ(a.currentStateName(1), "Raised");
    // The upper layer replaces the 30 degrees of the lower one rather than adding to them, and its
    // key is again relative to the rest rotation.
    EXPECT_TRUE(near(arm.localRotation(), armRest * engine::eulerDegrees({90, 0, 0})));
    // "raised" keys the leg to 90 degrees as well; the mask drops that curve.
    EXPECT_TRUE(near(leg.localRotation(), engine::eulerDegrees({10, 0, 0})));  // outside the mask
    EXPECT_EQ(arm.localPosition(), glm::vec3(3, 5, 5));  // not keyed by the upper layer
}

TEST_F(StateMachine, BlendTreesWeighByTheirParameters) {
    auto path = writeController("blend", R"({
      "parameters": [ { "name": "x", "type": "float" }, { "name": "y", "type": "float" } ],
      "clips": {
        "zero": { "curves": [ { "path": "P", "position": [[0, [0, 0, 0]]] } ] },
        "ten": { "curves": [ { "path": "P", "position": [[0, [10, 0, 0]]] } ] },
        "up": { "curves": [ { "path": "P", "position": [[0, [0, 10, 0]]] } ] }
      },
      "layers": [
        { "states": [ { "name": "One", "motion": { "blend": "1d", "parameter": "x",
            "children": [ { "motion": "zero", "threshold": 0 }, { "motion": "ten", "threshold": 1 } ] } } ] },
        { "states": [ { "name": "Two", "motion": { "blend": "2d", "parameters": ["x", "y"],
            "children": [ { "motion": "zero", "position": [0, 0] }, { "motion": "ten", "position": [1, 0] },
                          { "motion": "up", "position": [0, 1] } ] } } ] }
      ] })");
    // Layer 1 overrides layer 0 completely; check each with its own object set-up.
    const struct {
        // Expected positions are weighted sums of the clips: (0.5, 0) is half "zero" and half
        // "ten", so x = 5; (0, 0.25) is a quarter of "up", so y = 2.5. (2, 0) lies beyond the
        // outermost child and stays at 10 instead of extrapolating to 20.
        float x, y;
        glm::vec3 expected;
    } cases[] = {
        {0.0f, 0.0f, {0, 0, 0}}, {1.0f, 0.0f, {10, 0, 0}}, {0.0f, 1.0f, {0, 10, 0}},
        {0.5f, 0.0f, {5, 0, 0}}, {0.0f, 0.25f, {0, 2.5f, 0}}, {2.0f, 0.0f, {10, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // New objects for each case, so that the pose left by one isn't the rest placement of the
        // next.
        auto& o = make("M");
        auto& p = make("P", &o);
        Animator& a = animated(o, path);
        // Set before the first frame, and the pose after that single frame must already reflect
        // them.
        a.setFloat("x", c.x);
        a.setFloat("y", c.y);
        run(1.0f / 60.0f);
        EXPECT_NEAR(p.localPosition().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.localPosition().y, c.expected.y, 1e-4f);
    }
}

}  // namespace
}  // namespace animtest
