/*
 * Runs scene loads against a source held in memory, so no scene files are needed. The fixture
 * loads scene 0 at once; each test then starts a load and steps frames by hand. The source's
 * prepare step does the first frame's work and its instantiate step the second's, so a good load
 * needs two frames and a refused one ends after the first.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "tests/core/test_components.h"
#include "tests/support/scratch_dir.h"

namespace {

// A scene list of in-memory scenes: scene i has one object named "scene<i>" with a Recorder.
struct MemorySource : engine::SceneSource {
    // Carries the index from prepare to instantiate, whose static_cast relies on prepare returning
    // no other type.
    struct Prepared : engine::PreparedScene {
        int index;
    };
    int count = 3;
    int sceneCount() const override { return count; }
    std::string sceneName(int i) const override { return "scene" + std::to_string(i); }
    std::unique_ptr<engine::PreparedScene> prepare(int i, std::string& error) override {
        // With count 3, indices 0 to 2 pass; 7 gives "no scene with build index 7", the text the
        // bad-index test searches for.
        if (i < 0 || i >= count) {
            error = "no scene with build index " + std::to_string(i);
            return nullptr;
        }
        auto p = std::make_unique<Prepared>();
        p->index = i;
        return p;
    }
    bool instantiate(engine::PreparedScene& p, engine::Scene& scene, std::string&) override {
        auto& o = scene.createObject(sceneName(static_cast<Prepared&>(p).index));
        o.add<coretest::Recorder>();
        return true;
    }
};

struct SceneLoad : ::testing::Test {
    testsupport::ScratchDir scratch{"core"};
    engine::Runtime rt{scratch.str()};
    void SetUp() override {
        rt.log().capture();
        rt.setSceneSource(std::make_shared<MemorySource>());
        std::string error;
        ASSERT_TRUE(rt.loadSceneNow(0, error)) << error;
    }
};

TEST_F(SceneLoad, AsyncLoadReportsProgressThenReplacesTheScene) {
    auto* old = rt.scene()->objects().front()->find<coretest::Recorder>();
    // The raw pointer dangles after the swap, so only the Ref may be tested then.
    engine::Ref<coretest::Recorder> oldRef(old);
    rt.frame(0.016f);

    auto op = rt.beginSceneLoad(2);
    EXPECT_FALSE(op->done);
    EXPECT_FLOAT_EQ(op->progress, 0.0f);

    rt.frame(0.016f);  // reads and checks the scene
    EXPECT_FALSE(op->done);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_TRUE(oldRef);
    EXPECT_EQ(rt.scene()->buildIndex(), 0);

    rt.frame(0.016f);  // makes it and replaces the old one
    EXPECT_TRUE(op->done);
    EXPECT_FALSE(op->failed);
    EXPECT_FALSE(oldRef);  // the old scene's components are gone
    EXPECT_EQ(rt.scene()->buildIndex(), 2);
    auto* fresh = rt.scene()->findPath("scene2")->find<coretest::Recorder>();
    ASSERT_NE(fresh, nullptr);
    // Both counts are 1 because the swap and the new scene's first update share one frame call.
    EXPECT_EQ(fresh->activations, 1);  // activated in the frame of the swap
    EXPECT_EQ(fresh->frames, 1);
}

TEST_F(SceneLoad, BadBuildIndexFailsAndKeepsTheScene) {
    auto op = rt.beginSceneLoad(7);
    rt.frame(0.016f);
    EXPECT_TRUE(op->done);
    EXPECT_TRUE(op->failed);
    EXPECT_NE(op->error.find("build index 7"), std::string::npos);
    EXPECT_EQ(rt.scene()->buildIndex(), 0);
    ASSERT_EQ(rt.log().captured().size(), 1u);
    EXPECT_EQ(rt.log().captured()[0].level, engine::LogLevel::Error);
}

TEST_F(SceneLoad, TimeScaleSurvivesTheLoad) {
    // Zero also shows that loading advances while game time stands still.
    rt.time().scale = 0.0f;
    auto op = rt.beginSceneLoad(1);
    rt.frame(0.016f);
    rt.frame(0.016f);
    ASSERT_TRUE(op->done);
    EXPECT_FLOAT_EQ(rt.time().scale, 0.0f);
}

}  // namespace
