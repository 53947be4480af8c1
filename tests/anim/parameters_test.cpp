// Parameters without a controller, and the damped float.
#include <cmath>

#include "tests/anim/anim_fixture.h"

namespace animtest {
namespace {

using engine::Animator;

TEST(AnimatorParameters, WithoutControllerParametersAppearOnFirstSetAndKeepTheirType) {
    Animator a;
    EXPECT_FALSE(a.hasParameter("open"));
    a.setBool("open", true);
    a.setTrigger("close");
    a.setFloat("Forward", 0.5f);
    a.setInteger("count", 3);
    EXPECT_TRUE(a.getBool("open"));
    EXPECT_TRUE(a.getTrigger("close"));
    EXPECT_FLOAT_EQ(a.getFloat("Forward"), 0.5f);
    EXPECT_EQ(a.getInteger("count"), 3);

    // A write of another type leaves the parameter alone.
    a.setTrigger("open");
    a.setBool("open", false);
    EXPECT_FALSE(a.getBool("open"));
    a.setFloat("open", 2.0f);
    EXPECT_EQ(a.parameters().size(), 4u);
    EXPECT_FALSE(a.getTrigger("open"));

    a.resetTrigger("close");
    EXPECT_FALSE(a.getTrigger("close"));
    EXPECT_EQ(a.currentStateName(0), "");
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.0f);
}

/// Value after `seconds` of damped steps of `dt` toward 1, starting at rest at 0.
float dampedAfter(float seconds, float dt, float dampTime) {
    Animator a;
    a.setFloat("x", 0.0f);
    int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) a.setFloat("x", 1.0f, dampTime, dt);
    return a.getFloat("x");
}

TEST(AnimatorParameters, DampedFloatCoversTheDocumentedFractionAfterOneDampingTimeWhateverTheStep) {
    const float documented = 1.0f - 3.0f * std::exp(-2.0f);  // about 0.594
    const float reference = dampedAfter(0.1f, 0.02f, 0.1f);   // the character's call
    EXPECT_NEAR(reference, documented, 1e-4f);
    for (float dt : {0.001f, 0.005f, 0.01f, 0.025f, 0.05f, 0.1f}) {
        SCOPED_TRACE(dt);
        EXPECT_NEAR(dampedAfter(0.1f, dt, 0.1f), reference, 1e-4f);
        EXPECT_NEAR(dampedAfter(0.3f, dt, 0.1f), 1.0f - 7.0f * std::exp(-6.0f), 1e-4f);  // 98 %
    }
}

TEST(AnimatorParameters, DampedFloatApproachesWithoutOvershootAndZeroDampTimeSetsAtOnce) {
    Animator a;
    float last = 0.0f;
    for (int i = 0; i < 200; ++i) {
        a.setFloat("Forward", 1.0f, 0.1f, 0.02f);
        float v = a.getFloat("Forward");
        ASSERT_GE(v, last);
        ASSERT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_NEAR(last, 1.0f, 1e-5f);

    // From rest the value starts slowly toward a new target (a plain exponential approach
    // would be at 0.64 after this step).
    a.setFloat("Forward", -1.0f, 0.1f, 0.02f);
    EXPECT_GT(a.getFloat("Forward"), 0.85f);

    a.setFloat("Forward", 0.25f, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(a.getFloat("Forward"), 0.25f);
    a.setFloat("Forward", 1.0f, 0.1f, 0.0f);  // no time passes
    EXPECT_FLOAT_EQ(a.getFloat("Forward"), 0.25f);
}

}  // namespace
}  // namespace animtest

namespace animtest {
namespace {

class ParameterIds : public AnimFixture {};

// Through an id a parameter behaves as through its name, across a change of controller and
// with one id shared by two Animators.
TEST_F(ParameterIds, ActAsTheNameAcrossBindingsAndAnimators) {
    const engine::AnimatorParamId speed{"speed", engine::ParamType::Float};
    const engine::AnimatorParamId gone{"gone", engine::ParamType::Bool};
    const engine::AnimatorParamId speedAsBool{"speed", engine::ParamType::Bool};

    Animator& a = make("A").add<Animator>();
    a.setFloat(speed, 2.0f);  // without a controller: made on first use, like a name
    a.setBool(gone, true);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 2.0f);
    EXPECT_TRUE(a.getBool(gone));

    // A controller whose parameters sit elsewhere and lack "gone": the ids follow it.
    a.controller = writeController("ids", R"({
      "parameters": [ { "name": "open", "type": "bool" }, { "name": "speed", "type": "float" } ],
      "layers": [ { "states": [ { "name": "S" } ] } ] })");
    a.rebind();
    ASSERT_TRUE(a.hasController());
    a.setFloat(speed, 1.0f, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 1.0f);
    EXPECT_FLOAT_EQ(a.getFloat(speed), 1.0f);
    a.setBool(gone, true);
    a.setBool(speedAsBool, true);
    a.setTrigger(speed);
    EXPECT_FALSE(a.hasParameter("gone"));
    EXPECT_FALSE(a.getBool(gone));
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 1.0f);
    EXPECT_FALSE(a.getBool("open"));

    // The same id on a second Animator sets that one's parameter only.
    Animator& b = make("B").add<Animator>();
    b.setFloat(speed, 5.0f);
    a.setFloat(speed, 3.0f);
    EXPECT_FLOAT_EQ(b.getFloat("speed"), 5.0f);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 3.0f);
    EXPECT_EQ(errors(), 0);
}

}  // namespace
}  // namespace animtest
