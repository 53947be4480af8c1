// The glow pieces without GL: which point lights a frame takes, and the pulse of a glow.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/glow_lights.h"
#include "engine/render/glow_pulse.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"

namespace {

// Holds one runtime, one scene and a view at the origin for each test. rt is declared before scene
// because scene is a reference that rt.newScene() returns, and members are built in order of
// declaration.
class GlowTest : public ::testing::Test {
protected:
    engine::Runtime rt{::testing::TempDir() + "/glow"};
    engine::Scene& scene = rt.newScene("glow");
    engine::View view;  // at the origin looking along +z

    // Puts each light on an object of its own and returns the component by reference, so a test
    // can still change its colour or offset before gather() reads the scene.
    engine::PointLight& light(glm::vec3 pos, float range = 3.0f, float intensity = 1.0f) {
        auto& o = scene.createObject("Light");
        o.setLocalPosition(pos);
        auto& l = o.add<engine::PointLight>();
        l.range = range;
        l.intensity = intensity;
        return l;
    }
    std::vector<engine::PointLightItem> gather() {
        std::vector<engine::PointLightItem> out;
        engine::gatherPointLights(scene, view, out);
        return out;
    }
};

TEST_F(GlowTest, TheNearestLightsThatCanShowAreTaken) {
    // These lights stand at z = 2, 4, 6, 8, 10 and 12, more than a frame takes, so the farthest
    // must be left out.
    for (int i = 1; i <= 6; ++i) light({0, 0, 2.0f * static_cast<float>(i)});
    light({0, 0, 1}, 0.0f);           // no range
    light({0, 0, 1}, 3.0f, 0.0f);     // no intensity
    // This one is 10 units behind the eye with the default range of 3, so its reach ends 7 units
    // short of the viewer.
    light({0, 0, -10});               // behind the eye, farther than its range
    light({0, 0, 1});                 // the nearest that counts
    auto& hiddenParent = scene.createObject("Hidden");
    hiddenParent.setActive(false);
    auto& child = scene.createObject("Child", &hiddenParent);
    child.add<engine::PointLight>();  // inactive in the hierarchy
    auto got = gather();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(engine::kMaxPointLights));
    EXPECT_FLOAT_EQ(got[0].position.z, 1.0f);
    EXPECT_FLOAT_EQ(got[1].position.z, 2.0f);
    // Sorted by distance the lights are at z = 1, 2, 4, 6, so index 3 is the one at 6. The light
    // at z = 1 was created late, which shows that the order comes from distance and not from
    // creation.
    EXPECT_FLOAT_EQ(got[3].position.z, 6.0f);
}

TEST_F(GlowTest, ColourIsScaledByIntensityAndTheOffsetTurnsWithTheObject) {
    auto& l = light({1, 0, 0}, 2.0f, 2.0f);
    l.color = {255, 0, 0, 255};
    l.offset = {0, 0, 1};
    // A turn of 90 degrees about +y carries +z onto +x, so the offset (0, 0, 1) becomes (1, 0, 0)
    // and the light ends at x = 1 + 1 = 2, z = 0.
    l.object().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto got = gather();
    ASSERT_EQ(got.size(), 1u);
    // Full red is 255 / 255 = 1, times the intensity of 2 gives 2, so the gathered colour may go
    // above 1.
    EXPECT_FLOAT_EQ(got[0].color.r, 2.0f);
    EXPECT_NEAR(got[0].position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(got[0].position.z, 0.0f, 1e-5f);
}

TEST_F(GlowTest, PulseSwingsEveryGlowOnItsObjectAndPutsThemBackWhenDisabled) {
    auto& o = scene.createObject("Lava");
    auto& mesh = o.add<engine::MeshRenderer>();
    mesh.emission = {1.0f, 0.5f, 0.0f};
    mesh.color = {100, 0, 0, 200};
    auto& line = o.add<engine::LineRenderer>();
    line.emission = 2.0f;
    auto& lamp = o.add<engine::PointLight>();
    lamp.intensity = 1.0f;
    auto& pulse = o.add<engine::GlowPulse>();
    pulse.period = 1.0f;
    pulse.depth = 0.5f;
    pulse.phase = 0.25f;  // starts at the top of the wave
    pulse.hotColor = {200, 200, 0, 255};
    pulse.colorShift = 1.0f;
    EXPECT_NEAR(pulse.wave(0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(pulse.wave(0.5f), -1.0f, 1e-5f);
    rt.frame(1.0f / 1000.0f);  // activates, then one short frame near the top
    // At the top of the wave each glow is its own base times 1 + depth: 1.0 becomes 1.5 here, and
    // the line's 2.0 becomes 3.0. The tolerances cover the thousandth of a period that the frame
    // moves past the top.
    EXPECT_NEAR(mesh.emission.x, 1.5f, 0.01f);
    EXPECT_NEAR(line.emission, 3.0f, 0.02f);
    EXPECT_NEAR(lamp.intensity, 1.5f, 0.01f);
    // A colorShift of 1 at the top of the wave takes the red all the way from 100 to the 200 of
    // hotColor, while alpha stays out of the mix.
    EXPECT_NEAR(mesh.color.r, 200, 1);
    EXPECT_EQ(mesh.color.a, 200) << "the pulse keeps the mesh's own transparency";
    pulse.setEnabled(false);
    // A whole frame runs after disabling, so the checks below also fail if the pulse went on
    // writing to the components.
    rt.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(mesh.emission.x, 1.0f);
    EXPECT_FLOAT_EQ(line.emission, 2.0f);
    EXPECT_FLOAT_EQ(lamp.intensity, 1.0f);
    EXPECT_EQ(mesh.color, (engine::Color32{100, 0, 0, 200}));

    engine::GlowPulse still;
    still.period = 0.0f;
    EXPECT_EQ(still.wave(3.0f), 0.0f) << "no period, no pulse";
}

}  // namespace
