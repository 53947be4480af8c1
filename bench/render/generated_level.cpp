/*
 * Fills a scene with fixed geometry, lights, a camera and a touch interface, placing everything by
 * arithmetic on loop indices so that repeated builds give the same layout. Two helpers do the
 * common work: one makes a coloured mesh object, the other an interface rectangle pinned to a
 * point of its parent. Both return the new object, and the builder then adds to it or adjusts the
 * renderer it already carries. Parents are made before their children, because a child takes its
 * parent when it is created.
 */
#include "bench/render/generated_level.h"

#include <string>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui.h"

namespace bench {
namespace {
using engine::Color32;

// Position and scale are set on the object, and rotation is given in degrees. The renderer is
// added here, which is why callers can use find on the result without a null check.
engine::Object& solid(engine::Scene& s, const std::string& name, const std::string& mesh, glm::vec3 pos, glm::vec3 scale,
                      Color32 color, glm::vec3 rotation = glm::vec3(0.0f)) {
    auto& o = s.createObject(name);
    o.setLocalPosition(pos);
    o.setLocalScale(scale);
    o.setLocalRotation(engine::eulerDegrees(rotation));
    auto& m = o.add<engine::MeshRenderer>();
    m.mesh = mesh;
    m.color = color;
    return o;
}

engine::Object& element(engine::Scene& s, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                        engine::Object* parent = nullptr) {
    auto& o = s.createObject(name, parent);
    auto& r = o.add<engine::UiRect>();
    // Equal anchors pin the element to one point, so size is its own extent and not a margin from
    // stretched edges.
    r.anchorMin = r.anchorMax = anchor;
    r.position = pos;
    r.size = size;
    return o;
}
}  // namespace

void buildGeneratedLevel(engine::Scene& s) {
    const Color32 floor{122, 128, 136, 255}, wall{168, 156, 142, 255}, trim{104, 112, 128, 255};
    // Scales read as full sizes: 0.5 thick and centred at -0.25 puts the floor's top at y = 0. It
    // reaches x = 15 and z = 50, where the walls begin; the back wall is 32 wide to cover the ends
    // of both side walls.
    solid(s, "Floor", "box", {0, -0.25f, 20}, {30, 0.5f, 60}, floor);
    solid(s, "WallLeft", "box", {-15.5f, 1.5f, 20}, {1, 3, 60}, wall);
    solid(s, "WallRight", "box", {15.5f, 1.5f, 20}, {1, 3, 60}, wall);
    solid(s, "WallBack", "box", {0, 1.5f, 50.5f}, {32, 3, 1}, wall);
    for (int i = 0; i < 6; ++i)
        solid(s, "Pillar" + std::to_string(i), "cylinder", {i % 2 ? 9.0f : -9.0f, 2, 8.0f + 7.0f * static_cast<float>(i)}, {1, 4, 1}, trim);
    // The platforms form a staircase: x goes from -6 to 6 and height from 0.6 to 2.1. A width of 3
    // at a spacing of 4 leaves gaps of 1.
    for (int i = 0; i < 4; ++i)
        solid(s, "Platform" + std::to_string(i), "box", {-6.0f + 4.0f * static_cast<float>(i), 0.6f + 0.5f * static_cast<float>(i), 30}, {3, 0.3f, 3}, trim);

    // The pads below index this array directly with 0 to 5, so it needs at least six entries.
    const Color32 bright[] = {{230, 40, 40, 255}, {40, 110, 235, 255}, {250, 200, 30, 255}, {40, 190, 80, 255}, {240, 120, 30, 255}, {170, 60, 210, 255}};
    const char* shapes[] = {"box", "torus", "sphere", "star", "triangle"};
    for (int i = 0; i < 25; ++i) {
        // Multiplying by 7 and 11 before the modulo scatters the shapes without random numbers.
        // Shape 5 gets 35 % 23 = 12, so x = 1, and 55 % 40 = 15, so z = 19. x repeats after 23
        // shapes, but z differs by then, so no two share a spot.
        float x = -11.0f + static_cast<float>((i * 7) % 23), z = 4.0f + static_cast<float>((i * 11) % 40);
        const char* mesh = shapes[i % 5];
        // The std::string makes this compare text; two plain char pointers would compare
        // addresses. Stars and triangles are made thinner in depth.
        glm::vec3 scale = mesh == std::string("star") || mesh == std::string("triangle") ? glm::vec3(0.9f, 0.9f, 0.35f) : glm::vec3(0.8f);
        glm::vec3 rot = mesh == std::string("torus") ? glm::vec3(0, 0, 0) : glm::vec3(0, static_cast<float>(i * 37 % 90), 0);
        // Five meshes against six colours repeat as a pair only after 30 shapes, so these 25 are
        // all different combinations.
        solid(s, std::string("Shape") + std::to_string(i), mesh, {x, 0.45f, z}, scale, bright[i % 6], rot);
    }
    for (int i = 0; i < 6; ++i) {
        auto& pad = solid(s, "Pad" + std::to_string(i), "cylinder", {-10.0f + 4.0f * static_cast<float>(i), 0.05f, 44}, {2, 0.1f, 2}, bright[i]);
        // Each pad glows with a quarter of its own colour.
        pad.find<engine::MeshRenderer>()->emission = glm::vec3(bright[i].toFloat()) * 0.25f;
        solid(s, "Door" + std::to_string(i), "box", {-10.0f + 4.0f * static_cast<float>(i), 1.5f, 48}, {3, 3, 0.4f}, wall);
    }
    for (int i = 0; i < 3; ++i) {
        auto& hazard = solid(s, "Hazard" + std::to_string(i), "box", {-8.0f + 8.0f * static_cast<float>(i), 0.5f, 20}, {4, 1, 3},
                             {255, 60, 40, 90});
        // The colour's alpha of 90 makes the box see-through, so it is kept from casting a shadow
        // like a solid one.
        hazard.find<engine::MeshRenderer>()->castShadows = false;
        auto& laser = s.createObject("Laser" + std::to_string(i));
        auto& line = laser.add<engine::LineRenderer>();
        line.positions = {{-14.0f, 1.0f, 16.0f + 2.0f * static_cast<float>(i)}, {14.0f, 1.0f, 16.0f + 2.0f * static_cast<float>(i)}};
        line.width = 0.08f;
    }

    auto& player = solid(s, "Player", "capsule", {0, 0.9f, 2}, {0.8f, 1.8f, 0.8f}, {70, 80, 96, 255});
    player.setTag("Player");
    // The visor is a child of the player, so its position is relative to the player and it moves
    // along. Its size is set on the renderer, not on the object.
    auto& visor = s.createObject("Visor", &player);
    visor.setLocalPosition({0, 0.28f, 0.38f});
    auto& vm = visor.add<engine::MeshRenderer>();
    vm.mesh = "box";
    vm.meshScale = {0.6f, 0.1f, 0.15f};
    vm.color = {90, 220, 255, 255};
    vm.emission = {0.2f, 0.5f, 0.6f};

    auto& sun = s.createObject("Sun");
    sun.setLocalRotation(engine::eulerDegrees({50, -35, 0}));
    sun.add<engine::Light>();

    auto& cam = s.createObject("Camera");
    cam.setTag("MainCamera");
    // This is 7.5 behind the player and 3.6 above its centre, tilted to look down the level. The
    // camera has no parent, so the player does not carry it along.
    cam.setLocalPosition({0, 4.5f, -5.5f});
    cam.setLocalRotation(engine::eulerDegrees({24, 0, 0}));
    cam.add<engine::Camera>();

    auto& hud = s.createObject("HUD");
    auto& stick = element(s, "Joystick", {0, 0}, {190, 190}, {260, 260}, &hud);
    auto& stickImage = stick.add<engine::Image>();
    stickImage.sprite = "circle";
    stickImage.color = {255, 255, 255, 70};
    auto& handle = element(s, "Handle", {0.5f, 0.5f}, {30, 20}, {110, 110}, &stick);
    handle.add<engine::Image>().sprite = "circle";
    // The joystick refers to its handle, so the handle has to exist before this line.
    stick.add<engine::Joystick>().handle = engine::Ref<engine::Object>(&handle);
    const char* buttons[] = {"Take", "Throw"};
    for (int i = 0; i < 2; ++i) {
        // Anchored to the right edge, so x offsets are negative: Take sits at -150 and Throw at
        // -320, which leaves 20 between buttons 150 wide.
        auto& b = element(s, buttons[i], {1, 0}, {-150.0f - 170.0f * static_cast<float>(i), 170}, {150, 150}, &hud);
        b.add<engine::Image>().color = {255, 255, 255, 255};
        b.find<engine::Image>()->sprite = "rounded";
        auto& label = element(s, "Label", {0.5f, 0.5f}, {0, 0}, {150, 150}, &b);
        auto& t = label.add<engine::Text>();
        t.text = buttons[i];
        t.fontSize = 34;
        t.color = {40, 50, 70, 255};
    }
    for (int i = 0; i < 3; ++i) {
        // The anchor is at the top left, so a negative y moves the hearts down into the screen.
        auto& heart = element(s, "Heart" + std::to_string(i), {0, 1}, {70.0f + 80.0f * static_cast<float>(i), -60}, {64, 64}, &hud);
        auto& img = heart.add<engine::Image>();
        img.sprite = "heart";
        img.color = {235, 50, 70, 255};
    }
    auto& title = element(s, "LevelName", {0.5f, 1}, {0, -60}, {600, 80}, &hud);
    auto& tt = title.add<engine::Text>();
    tt.text = "Level 1";
    tt.fontSize = 44;
}

}  // namespace bench
