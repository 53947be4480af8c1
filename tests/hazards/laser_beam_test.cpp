/*
 * Checks where the beam's line ends, with and without obstacles. The fixture builds an emitter
 * that looks along +x; a test places walls, runs a frame and reads the line's points, 0 being the
 * start and 1 the end. Cases with obstacles first probe whether ray casts work and are skipped if
 * not.
 */
#include <gtest/gtest.h>

#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "hazards/laser_beam.h"
#include "tests/support/scratch_dir.h"

namespace {

struct LaserBeam : ::testing::Test {
    testsupport::ScratchDir scratch{"laser"};
    engine::Runtime rt{scratch.str()};
    engine::Scene* scene = nullptr;
    engine::Object* emitter = nullptr;
    engine::LineRenderer* line = nullptr;

    LaserBeam() {
        engine::installEngine(rt);
        scene = &rt.newScene("beam");
        emitter = &scene->createObject("Emitter");
        emitter->setWorldPosition({1, 1, 0});
        emitter->setWorldRotation(engine::eulerDegrees({0, 90, 0}));  // forward is +x
        line = &emitter->add<engine::LineRenderer>();
        emitter->add<game::ss>();
    }
    engine::Object& wall(const char* name, float x, int layer = engine::kDefaultLayer) {
        auto& o = scene->createObject(name);
        o.setWorldPosition({x, 1, 0});
        o.setLayer(layer);
        // The box is 1 thick along x, so the beam meets its face half a unit before x: a wall at 8
        // ends it at 7.5.
        o.add<engine::BoxCollider>().size = {1, 4, 4};
        return o;
    }
    // Ray casts need the physics world; without it the obstacle cases cannot be shown.
    void needPhysics() {
        // The probe stands at x = -20 and its ray starts at -10 going to -x, away from the
        // emitter's beam. It is destroyed again so that it can't affect the test.
        auto& probe = wall("Probe", -20);
        rt.frame(1.0f / 60.0f);
        engine::RaycastHit hit;
        bool works = engine::raycast(*scene, {-10, 1, 0}, {-1, 0, 0}, hit);
        scene->destroy(probe);
        rt.frame(1.0f / 60.0f);
        if (!works) GTEST_SKIP() << "ray casts hit nothing: the physics world is not in this build";
    }
};

TEST_F(LaserBeam, NothingHitReachesForwardTimesFiftyThousand) {
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(line->getPosition(0), glm::vec3(1, 1, 0));
    glm::vec3 far = line->getPosition(1);
    // The 0.5 tolerance is narrow enough to tell 50000 from the 50001 that an end measured from
    // the emitter would give.
    EXPECT_NEAR(far.x, 50000.0f, 0.5f);
    EXPECT_NEAR(far.y, 0.0f, 0.01f);  // a world position along forward, not from the emitter
    EXPECT_NEAR(far.z, 0.0f, 0.01f);
}

TEST_F(LaserBeam, EndsAtTheFirstObstacleAndPassesTheRayIgnoringLayer) {
    needPhysics();
    // GTEST_SKIP in needPhysics() returns only from that helper, so the test has to leave by
    // itself.
    if (IsSkipped()) return;
    // If this layer stopped the beam, the end would be at 3.5.
    wall("Glass", 4, engine::kIgnoreRaycastLayer);
    auto& near = wall("Near", 8);
    wall("Far", 20);
    rt.frame(1.0f / 60.0f);
    EXPECT_NEAR(line->getPosition(1).x, 7.5f, 0.05f);

    near.setWorldPosition({8, 100, 0});  // the obstacle leaves: the beam reaches the next one
    rt.frame(1.0f / 60.0f);
    rt.frame(1.0f / 60.0f);
    EXPECT_NEAR(line->getPosition(1).x, 19.5f, 0.05f);
}

TEST_F(LaserBeam, WithoutALineRendererNothingHappens) {
    auto& bare = scene->createObject("Bare");
    bare.add<game::ss>();
    rt.frame(1.0f / 60.0f);  // no crash, no line to set
    SUCCEED();
}

}  // namespace
