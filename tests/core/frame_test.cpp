#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "tests/core/test_components.h"

namespace {

struct StepCounter : engine::Module {
    int steps = 0;
    float lastDt = 0;
    void physicsStep(engine::Scene&, float dt) override {
        ++steps;
        lastDt = dt;
    }
};

TEST(Frame, PhysicsStepsFollowTheAccumulatedScaledTime) {
    struct Case {
        std::vector<float> frames;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {{0.05f, 0.001f, 0.03f}, {2, 0, 2}},   // 0.05 -> 2 (0.01 left), 0.011 -> 0, 0.041 -> 2
        {{0.019f, 0.001f}, {0, 1}},
        {{1.0f / 60, 1.0f / 60, 1.0f / 60}, {0, 1, 1}},
        {{0.0f, 0.02f}, {0, 1}},
        {{1.0f}, {16}},  // a frame longer than 1/3 s is cut to 1/3 s
    };
    for (const Case& c : cases) {
        engine::Runtime rt("/tmp/shapes-core-test");
        auto& counter = static_cast<StepCounter&>(rt.addModule(std::make_unique<StepCounter>()));
        rt.newScene();
        auto& rec = rt.scene()->createObject("o").add<coretest::Recorder>();
        int before = 0;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            rt.frame(c.frames[i]);
            EXPECT_EQ(counter.steps - before, c.steps[i]) << "frame " << i << " of a case starting " << c.frames[0];
            EXPECT_EQ(rt.lastPhysicsSteps(), c.steps[i]);
            before = counter.steps;
        }
        EXPECT_EQ(rec.steps, counter.steps);
        if (counter.steps) {
            EXPECT_FLOAT_EQ(counter.lastDt, 0.02f);
        }
    }
}

TEST(Frame, AHugeTimeScaleStillRunsAtMostTheStepsOfTheLongestFrame) {
    engine::Runtime rt("/tmp/shapes-core-test");
    rt.addModule(std::make_unique<StepCounter>());
    rt.newScene();
    rt.time().scale = 1000.0f;
    rt.frame(0.1f);
    EXPECT_EQ(rt.lastPhysicsSteps(), 17);  // ceil((1/3 s) / 0.02 s)
    rt.frame(0.1f);
    EXPECT_EQ(rt.lastPhysicsSteps(), 17);  // no backlog carried over
}

TEST(Frame, TimeScaleZeroFreezesScaledTimeAndPhysicsButNotRoutines) {
    engine::Runtime rt("/tmp/shapes-core-test");
    auto& counter = static_cast<StepCounter&>(rt.addModule(std::make_unique<StepCounter>()));
    auto& scene = rt.newScene();
    auto& owner = scene.createObject("o").add<coretest::Recorder>();
    int resumed = 0;
    rt.startRoutine(owner, [&] { return ++resumed < 1000; });
    EXPECT_EQ(resumed, 1);  // the first step runs inside the call

    rt.frame(0.1f);
    float t = rt.time().sinceStart();
    int steps = counter.steps;
    EXPECT_GT(steps, 0);

    rt.time().scale = 0.0f;
    for (int i = 0; i < 10; ++i) rt.frame(0.1f);
    EXPECT_FLOAT_EQ(rt.time().sinceStart(), t);
    EXPECT_FLOAT_EQ(rt.time().frame(), 0.0f);
    EXPECT_FLOAT_EQ(rt.time().unscaledFrame(), 0.1f);
    EXPECT_EQ(counter.steps, steps);
    EXPECT_EQ(owner.frames, 11);  // per-frame steps still run, with zero frame time
    EXPECT_EQ(resumed, 12);       // routines resume every frame

    rt.time().scale = 1.0f;
    rt.frame(0.1f);
    EXPECT_GT(counter.steps, steps);
}

TEST(Frame, RoutineEndsWithItsOwner) {
    engine::Runtime rt("/tmp/shapes-core-test");
    auto& scene = rt.newScene();
    auto& o = scene.createObject("o");
    auto& owner = o.add<coretest::Recorder>();
    int resumed = 0;
    rt.startRoutine(owner, [&] { return ++resumed < 3; });
    rt.frame(0.016f);
    rt.frame(0.016f);
    EXPECT_EQ(resumed, 3);
    rt.frame(0.016f);
    EXPECT_EQ(resumed, 3);
    EXPECT_EQ(rt.routineCount(), 0u);

    rt.startRoutine(owner, [&] { ++resumed; return true; });
    scene.destroy(o);
    rt.frame(0.016f);  // resumed once more; the owner goes at the end of this frame
    int after = resumed;
    rt.frame(0.016f);
    EXPECT_EQ(resumed, after);
    EXPECT_EQ(rt.routineCount(), 0u);
}

// Every way a run ends reaches the quit work once: the Quit button (quit() in a frame),
// the backend's end (window closed, a signal, a hidden page) calling the quit path between
// frames, and both.
TEST(Frame, QuitReachesComponentsOnce) {
    struct Quitter : engine::Component {
        int quits = 0;
        void onQuit() override { ++quits; }
    };
    struct Case {
        const char* name;
        bool quitInFrame;   // quit() and then a frame
        int quitPathCalls;  // runQuitPath() between frames afterwards
    };
    for (const Case& c : {Case{"Quit button", true, 0}, Case{"window closed or signal", false, 1},
                          Case{"Quit button, then the loop's end", true, 1}, Case{"called again", false, 3}}) {
        SCOPED_TRACE(c.name);
        engine::Runtime rt("/tmp/shapes-core-test");
        auto& q = rt.newScene().createObject("q").add<Quitter>();
        rt.frame(0.016f);
        EXPECT_FALSE(rt.quitPathRan());
        if (c.quitInFrame) {
            rt.quit();
            rt.frame(0.016f);
        }
        for (int i = 0; i < c.quitPathCalls; ++i) rt.runQuitPath();
        rt.frame(0.016f);
        EXPECT_TRUE(rt.quitRequested());
        EXPECT_TRUE(rt.quitPathRan());
        EXPECT_EQ(q.quits, 1);
    }
}

}  // namespace
