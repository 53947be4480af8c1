// Random touches on every scene, as a toddler with the phone would play: fingers land
// anywhere, drag about and lift, several at once, so menus, level select, pause, retry,
// game over and level completion are reached in orders no script follows. The game must
// keep running a scene and log nothing but what a first run logs. (The sanitizer build
// runs this too, which is where a fault would show.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kFrames = 2400;  // 40 s of play at 60 frames a second
constexpr int kFingers = 3;

class RandomTouches : public ::testing::TestWithParam<int> {};

TEST_P(RandomTouches, TheGamePlaysOnWithoutFault) {
    const char* src = std::getenv("SHAPES_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
    testsupport::ScratchDir data{"random-touch"};
    engine::resetClassValues();
    engine::Runtime rt{data.str()};
    rt.log().capture();
    app::installGame(rt);
    rt.setSceneSource(engine::makeSceneSource(rt, std::string(src) + "/content"));
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow(GetParam(), error)) << error;
    const glm::vec2 screen(1280, 720);
    rt.setScreenSize(screen);

    std::mt19937 rng(1234u + static_cast<unsigned>(GetParam()));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    bool down[kFingers] = {};
    glm::vec2 at[kFingers];
    int frame = 0;
    for (; frame < kFrames && !rt.quitRequested(); ++frame) {
        std::vector<engine::InputEvent> events;
        for (int f = 0; f < kFingers; ++f) {
            const float r = unit(rng);
            if (!down[f] && r < 0.05f) {
                at[f] = glm::vec2(unit(rng), unit(rng)) * screen;
                events.push_back(engine::InputEvent::down(f, at[f]));
                down[f] = true;
            } else if (down[f] && r < 0.04f) {
                events.push_back(engine::InputEvent::up(f, at[f]));
                down[f] = false;
            } else if (down[f] && r < 0.5f) {
                at[f] += (glm::vec2(unit(rng), unit(rng)) - 0.5f) * 80.0f;
                events.push_back(engine::InputEvent::move(f, at[f]));
            }
        }
        rt.frame(1.0f / 60.0f, events);
        ASSERT_NE(rt.scene(), nullptr) << "frame " << frame;
    }
    for (const auto& line : rt.log().captured()) {
        if (line.level == engine::LogLevel::Info) continue;
        EXPECT_EQ(line.text.rfind("Save file not found in ", 0), 0u) << "frame " << frame << ": " << line.text;
    }
    engine::resetClassValues();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomTouches, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& scene) { return "scene" + std::to_string(scene.param); });

}  // namespace
