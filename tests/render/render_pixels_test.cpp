// Pictures drawn offscreen and checked pixel by pixel. Each test skips, with the reason,
// when the machine can make no GL context at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/ads/ads.h"
#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

constexpr int W = 160, H = 120;

struct Rgb {
    int r, g, b;
};

// Gives each test a runtime with one scene, helpers that fill the scene, and draw() followed by
// at() to look at the result. Nothing is in the scene until a test adds it, not even a camera.
class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A skip in SetUp() also keeps the test body from running, so no test reaches a GL call
        // without a context.
        if (!engine::ensureGlContext(error)) GTEST_SKIP() << "no GL context on this machine: " << error;
        rt.log().capture();
    }

    engine::Runtime rt{::testing::TempDir() + "/render-pixels"};
    engine::Scene& scene = rt.newScene("pixels");
    // The last picture, four bytes a pixel with the top row first. draw() fills it, or a test
    // assigns it directly, and at() reads it, so at() needs a picture first.
    std::vector<std::uint8_t> rgba;

    // A camera at (0, 1, -5) looking along +z, with no fog.
    engine::Camera& camera() {
        auto& o = scene.createObject("Camera");
        o.setTag("MainCamera");
        o.setLocalPosition({0, 1, -5});
        auto& c = o.add<engine::Camera>();
        c.fogDensity = 0.0f;
        return c;
    }
    // The box is centred on pos, so at scale 1 its front face is half a unit nearer to the camera
    // than pos.
    engine::MeshRenderer& box(glm::vec3 pos, engine::Color32 color, glm::vec3 scale = glm::vec3(1.0f)) {
        auto& o = scene.createObject("Box");
        o.setLocalPosition(pos);
        o.setLocalScale(scale);
        auto& m = o.add<engine::MeshRenderer>();
        m.color = color;
        return m;
    }
    engine::Image& cornerImage(const std::string& sprite, engine::Color32 tint) {
        auto& o = scene.createObject("Corner");
        auto& r = o.add<engine::UiRect>();
        // Anchors and pivot at (0, 0) pin the rectangle to the bottom-left corner of the screen.
        // In the picture, where rows count from the top, its 40 by 40 pixels are columns 0 to 39
        // and rows 80 to 119.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.size = {40, 40};
        r.scale = 1.0f;
        auto& img = o.add<engine::Image>();
        img.sprite = sprite;
        img.color = tint;
        return img;
    }
    // The assertions leave only this helper when they fail; the calling test goes on and its own
    // checks then read whatever rgba holds.
    void draw() {
        std::string error;
        ASSERT_TRUE(engine::renderToPixels(rt, W, H, rgba, error)) << error;
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(W * H * 4));
    }
    // (x, y) from the top-left corner, as in the picture.
    Rgb at(int x, int y) const {
        // Rows follow each other without padding: (5, 114) starts at byte (114 * 160 + 5) * 4 =
        // 72980. There is no bounds check, so x must stay below W and y below H. Alpha is left
        // out.
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * W + x) * 4)];
        return {p[0], p[1], p[2]};
    }
};

void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(PixelTest, SkyRedBoxAndTintedCornerImage) {
    auto& cam = camera();
    // Equal top and horizon colours make the sky flat, so its value is known at any height: 0.2,
    // 0.4 and 0.8 of 255 are 51, 102 and 204.
    cam.skyTop = cam.skyHorizon = {0.2f, 0.4f, 0.8f};
    box({0, 1, 0}, {220, 20, 20, 255});
    cornerImage("rect", {0, 255, 0, 255});
    draw();
    expectNear(at(W / 2, 1), {51, 102, 204}, 3, "sky at the top");
    Rgb centre = at(W / 2, H / 2);
    // Lighting changes the shade of the box, so the checks ask for clearly more red than green and
    // blue and not for an exact colour.
    EXPECT_GT(centre.r, 120) << "red box in the middle";
    EXPECT_LT(centre.g, 70);
    EXPECT_LT(centre.b, 70);
    EXPECT_GT(centre.r, 2 * centre.g);
    // The interface is not lit, so the tint must arrive almost unchanged, unlike the colour of the
    // box.
    expectNear(at(5, H - 6), {0, 255, 0}, 1, "image tint in the bottom-left corner");
    // Column 45 is past the image's last column, 39. The tolerance is wide, but the green of the
    // image would still miss it, being 255 - 102 = 153 away.
    expectNear(at(45, H - 6), {51, 102, 204}, 40, "beside the image: not tinted");
}

TEST_F(PixelTest, SkyGradientRunsFromHorizonUpToTop) {
    auto& cam = camera();
    cam.skyTop = {0.0f, 0.0f, 1.0f};
    cam.skyHorizon = {1.0f, 1.0f, 1.0f};
    cam.object().setLocalRotation(engine::eulerDegrees({-20, 0, 0}));  // pitched up: more sky
    draw();
    Rgb top = at(W / 2, 0), low = at(W / 2, H - 1);
    EXPECT_LT(top.r, low.r);  // bluer at the top, whiter near the horizon
    EXPECT_GT(top.b, 200);
}

TEST_F(PixelTest, TransparentBoxBlendsOverWhatIsBehind) {
    camera();
    box({0, 1, 2}, {220, 20, 20, 255}, glm::vec3(3.0f));
    // This box spans z = -2.5 to -1.5, in front of the red one, which starts at z = 0.5. An alpha
    // of 128 is about half, so the centre pixel must hold a share of both colours; if the blue box
    // hid the red one or was not drawn, one of the checks would fail.
    box({0, 1, -2}, {20, 20, 220, 128});
    draw();
    Rgb c = at(W / 2, H / 2);
    EXPECT_GT(c.r, 50) << "red shows through";
    EXPECT_GT(c.b, 50) << "blue in front";
}

TEST_F(PixelTest, BuiltInSpritesAreShapesInsideTheirRectangle) {
    camera();
    cornerImage("circle", {255, 0, 255, 255});
    draw();
    expectNear(at(20, H - 21), {255, 0, 255}, 1, "centre of the circle");
    // Pixel (1, 118) lies about 26 pixels from the middle of the rectangle, while the circle's
    // radius is 20, so the sprite must leave it uncovered.
    Rgb corner = at(1, H - 2);
    EXPECT_LT(corner.g + 255 - corner.r, 500) << "rectangle corner outside the circle";
    // The magenta tint has no green at all, so a good amount of green here comes from the view
    // behind.
    EXPECT_GT(corner.g, 100);
}

TEST_F(PixelTest, WithoutACameraTheSkyAndInterfaceStillDraw) {
    cornerImage("rect", {255, 255, 0, 128});
    draw();
    Rgb sky = at(W / 2, H / 2);
    EXPECT_GT(sky.b, 150);
    Rgb tinted = at(5, H - 6);
    EXPECT_GT(tinted.r, 180);  // half yellow over the sky
    // Yellow has no blue, so covering the sky by half takes away about half of the sky's blue
    // while adding about 128 to the halved red.
    EXPECT_LT(tinted.b, sky.b);
}

TEST_F(PixelTest, HouseAdCoversEverything) {
    camera();
    cornerImage("rect", {0, 255, 0, 255});
    auto ads = std::make_shared<engine::HouseAds>();
    // draw() hands over nothing but the runtime, so registering the ads there as a service is what
    // lets the drawing find them.
    rt.setService<engine::HouseAds>(ads);
    ads->show("video");
    draw();
    Rgb corner = at(5, H - 6);
    EXPECT_LT(corner.g, 40) << "the green image is under the dark panel";
}

TEST_F(PixelTest, ScreenshotWritesAPngOfTheAskedSize) {
    camera();
    box({0, 1, 0}, {220, 20, 20, 255});
    std::string path = ::testing::TempDir() + "/render-shot.png", error;
    // Removes the picture of an earlier run, so that an old file cannot pass for the one written
    // now.
    std::filesystem::remove(path);
    ASSERT_TRUE(engine::renderScreenshot(rt, 64, 48, path, error)) << error;
    int w = 0, h = 0, n = 0;
    // Asks for four channels whatever the file holds, which fixes the step of 4 bytes a pixel used
    // below; n receives the number in the file.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // The middle of a 64 by 48 picture is row 24, column 32, at byte (24 * 64 + 32) * 4 = 6272.
    const unsigned char* mid = pixels + (24 * 64 + 32) * 4;
    EXPECT_GT(mid[0], 2 * mid[1]);
    stbi_image_free(pixels);
}

// The shadow map is kept between frames; whatever moved, the picture is the one a renderer
// drawing everything afresh makes.
TEST_F(PixelTest, AKeptShadowMapDrawsTheSamePictureAsAFreshOne) {
    auto& cam = camera();
    cam.object().setLocalPosition({0, 5, -6});
    cam.object().setLocalRotation(engine::eulerDegrees({35, 0, 0}));
    // A wide, thin slab serves as the ground that catches the shadow of the box floating above it.
    box({0, 0, 0}, {200, 200, 200, 255}, {12, 0.2f, 12});
    auto& caster = box({0, 1.5f, 0}, {60, 60, 200, 255});
    std::string error;
    engine::OffscreenTarget target;
    ASSERT_TRUE(target.create(W, H, 0, error)) << error;
    engine::Renderer kept;
    ASSERT_TRUE(kept.init(error)) << error;
    // Both kinds of renderer draw through this into the same target and at the same size, so a
    // difference between two pictures can come only from what a renderer remembers. The target is
    // bound anew before each frame because another renderer may have drawn in between.
    auto picture = [&](engine::Renderer& r) {
        target.bind();
        r.render(&scene, {W, H});
        std::vector<std::uint8_t> out;
        target.read(out);
        return out;
    };
    // A renderer made on the spot has no shadow map from earlier frames and must draw all casters.
    // It is released before the lambda returns, while the kept one lives on.
    auto fresh = [&] {
        engine::Renderer r;
        EXPECT_TRUE(r.init(error)) << error;
        auto out = picture(r);
        r.release();
        return out;
    };
    for (int i = 0; i < 12; ++i) picture(kept);  // everything has stood still: the map is kept
    rgba = picture(kept);
    // The pictures must match byte for byte, with no tolerance, so even a slight shift of a shadow
    // edge is caught.
    EXPECT_EQ(rgba, fresh()) << "all casters still";
    Rgb shade = at(70, 65), lit = at(70, 75);
    // Without this check two pictures that both lack the shadow would count as equal and the test
    // would prove nothing.
    EXPECT_LT(shade.r + 100, lit.r) << "the box shadows the ground beside it";

    caster.object().setLocalPosition({1.5f, 1.5f, 0});
    // Only one frame is drawn after the move, so the caster has had no time to count as still. A
    // shadow left behind at the old place would show up against the fresh picture.
    rgba = picture(kept);
    EXPECT_EQ(rgba, fresh()) << "the caster moving, drawn over the kept map";
    for (int i = 0; i < 12; ++i) picture(kept);
    rgba = picture(kept);
    EXPECT_EQ(rgba, fresh()) << "at rest in its new place, in the kept map again";
    kept.release();
}

// Below a render scale of 1 the 3D view is drawn smaller and stretched; the interface stays
// sharp at the output's resolution.
TEST_F(PixelTest, ALowerRenderScaleStretchesTheViewAndKeepsTheInterfaceSharp) {
    auto& cam = camera();
    cam.skyTop = cam.skyHorizon = {0.2f, 0.4f, 0.8f};
    box({0, 1, 0}, {220, 20, 20, 255});
    cornerImage("rect", {0, 255, 0, 255});
    std::string error;
    engine::OffscreenTarget target;
    ASSERT_TRUE(target.create(W, H, 0, error)) << error;
    engine::Renderer r;
    // The scale is fixed and not adaptive: 0.7 of 160 by 120 is 112 by 84 pixels for the 3D view.
    // It is set before init() and must survive it.
    r.setRenderScale({false, 0.7f});
    ASSERT_TRUE(r.init(error)) << error;
    target.bind();
    r.render(&scene, {W, H});
    target.read(rgba);
    r.release();
    EXPECT_NEAR(r.lastRenderScale(), 0.7f, 0.01f);
    expectNear(at(W / 2, 1), {51, 102, 204}, 3, "sky at the top");
    Rgb centre = at(W / 2, H / 2);
    EXPECT_GT(centre.r, 120) << "red box in the middle, stretched to the full picture";
    EXPECT_GT(centre.r, 2 * centre.g);
    // The 40-pixel image ends exactly at its edge: drawn at full resolution, not stretched.
    expectNear(at(39, H - 6), {0, 255, 0}, 1, "last column of the image");
    // Were the image stretched with the view, its edge would smear over the neighbouring columns
    // and column 40 would be greener than column 44.
    Rgb past = at(40, H - 6), beyond = at(44, H - 6);
    expectNear(past, beyond, 3, "first column past it: the view behind, no green bleeding in");
}

TEST_F(PixelTest, BadSizesAndPathsAreErrors) {
    camera();
    std::string error;
    EXPECT_FALSE(engine::renderToPixels(rt, 0, 10, rgba, error));
    EXPECT_NE(error.find("size"), std::string::npos);
    // Emptied so that the message of the first failure cannot satisfy the check on the second.
    error.clear();
    EXPECT_FALSE(engine::renderScreenshot(rt, 8, 8, "/nonexistent-dir/x.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace

namespace {

// A warm point light in front of a grey wall reddens the wall near it and leaves the wall
// beyond its range as it was.
TEST_F(PixelTest, PointLightWarmsWhatIsNearItOnly) {
    camera();
    // The wall is one unit thick around z = 3, so its face is at z = 2.5. The light set at z = 2
    // below is half a unit in front of it, and with a range of 2 it reaches only a patch around
    // the centre.
    box({0, 1, 3}, {150, 150, 150, 255}, {20, 20, 1});
    draw();
    Rgb before = at(W / 2, H / 2);
    // Both samples are taken before the light exists; the second draw() overwrites rgba, so they
    // have to be copied out first.
    Rgb edgeBefore = at(3, H / 2);
    auto& o = scene.createObject("Glow");
    o.setLocalPosition({0, 1, 2});
    auto& l = o.add<engine::PointLight>();
    l.color = {255, 100, 20, 255};
    l.intensity = 1.5f;
    l.range = 2.0f;
    draw();
    Rgb after = at(W / 2, H / 2);
    EXPECT_GT(after.r, before.r + 40) << "the wall right behind the light is lit";
    // The gap between red and blue is compared as well, because a white light would raise red too
    // but would not widen that gap.
    EXPECT_GT(after.r - after.b, before.r - before.b + 30) << "and warmer";
    expectNear(at(3, H / 2), edgeBefore, 2, "beyond the light's range nothing changes");
}

}  // namespace
