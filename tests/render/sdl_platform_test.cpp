// The desktop backend in a hidden window. Skips where no display is available (run the
// tests under xvfb-run to include it).
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace {

TEST(SdlPlatform, HiddenWindowDrawsTheSceneAndReportsItsSize) {
    engine::WindowOptions o;
    o.size = {320, 240};
    o.hidden = true;
    o.audio = false;
    engine::SdlPlatform platform(o);
    if (!platform.ok()) GTEST_SKIP() << "no window here: " << platform.error();
    EXPECT_TRUE(platform.hasWindow());
    glm::ivec2 size = platform.screenSize();
    EXPECT_GE(size.x, 320);
    EXPECT_GE(size.y, 240);

    engine::Runtime rt(::testing::TempDir() + "/sdl-platform");
    engine::installEngine(rt);
    auto& scene = rt.newScene("window");
    auto& cam = scene.createObject("Camera");
    cam.setTag("MainCamera");
    cam.add<engine::Camera>();
    auto& box = scene.createObject("Box");
    box.setLocalPosition({0, 0, 5});
    box.add<engine::MeshRenderer>();

    std::vector<engine::InputEvent> events;
    EXPECT_TRUE(platform.pollEvents(events));
    float dt = platform.frameTime();
    EXPECT_GT(dt, 0.0f);
    EXPECT_LE(dt, 0.1f);
    rt.frame(dt, events);
    platform.present(rt);
    EXPECT_GE(platform.renderer().lastFrame().drawCalls, 2);  // the box and the sky at least
    EXPECT_GT(platform.renderer().lastFrame().triangles, 12);
}

}  // namespace
