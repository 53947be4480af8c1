// A runtime with the interface module on a 1280x720 screen, and helpers that make
// elements and send pointer events through the real frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_module.h"
#include "tests/support/scratch_dir.h"

namespace uitest {

struct UiFixture {
    testsupport::ScratchDir scratch{"ui"};
    engine::Runtime rt{scratch.str()};
    engine::Scene* scene = nullptr;

    UiFixture() {
        engine::registerUiComponents(rt.registry());
        rt.addModule(engine::makeUiModule());
        rt.setScreenSize({1280, 720});
        scene = &rt.newScene("ui");
        rt.log().capture();
    }

    /// An element with its lower-left corner at `min` and the given pixel size, at scale 1.
    engine::Object& element(const std::string& name, glm::vec2 min, glm::vec2 size, engine::Object* parent = nullptr) {
        auto& o = scene->createObject(name, parent);
        auto& r = o.add<engine::UiRect>();
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.pivot = glm::vec2(0.0f);
        r.position = min;
        r.size = size;
        r.scale = 1.0f;
        return o;
    }

    void frame(const std::vector<engine::InputEvent>& events = {}) { rt.frame(1.0f / 60.0f, events); }
    void down(int id, glm::vec2 p) { frame({engine::InputEvent::down(id, p)}); }
    void move(int id, glm::vec2 p) { frame({engine::InputEvent::move(id, p)}); }
    void up(int id, glm::vec2 p) { frame({engine::InputEvent::up(id, p)}); }
};

/// Records the pointer events its object receives.
struct PointerLog : engine::Component {
    std::vector<std::string> events;
    void onPointerDown(const engine::PointerEvent& e) override { events.push_back("down" + std::to_string(e.pointerId)); }
    void onPointerUp(const engine::PointerEvent& e) override { events.push_back("up" + std::to_string(e.pointerId)); }
    void onPointerDrag(const engine::PointerEvent& e) override { events.push_back("drag" + std::to_string(e.pointerId)); }
};

}  // namespace uitest
