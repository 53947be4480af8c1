// A small scene for the carrying tests: on-screen buttons with images, a carry parent with
// its carry point, shapes with rigid bodies, and helpers to press buttons, run frames and
// set fields by their registered names (return zone fields are private to the component).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "carry/register.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui.h"
#include "player/fixed_button.h"
#include "tests/support/scratch_dir.h"

namespace carrytest {

inline constexpr engine::Color32 kReleased{255, 255, 255, 255};
inline constexpr engine::Color32 kHeld{255, 255, 255, 50};

struct CarryScene : ::testing::Test {
    testsupport::ScratchDir scratch{"carry"};
    engine::Runtime rt{scratch.str()};
    engine::Scene& scene = rt.newScene();
    engine::Object& carryParent = scene.createObject("CarryParent");
    engine::Object& guide = scene.createObject("CarryPoint", &carryParent);
    game::FixedButton& take = button("Take");
    game::FixedButton& throwButton = button("Throw");

    CarryScene() {
        engine::resetClassValues();  // application start for the class-wide flags
        rt.log().capture();
        game::registerCarryComponents(rt.registry());
        guide.setLocalPosition({0, 1.25f, 1.05f});
    }

    game::FixedButton& button(const std::string& name) {
        auto& o = scene.createObject(name);
        o.add<engine::Image>();
        return o.add<game::FixedButton>();
    }
    static engine::Color32 tint(const game::FixedButton& b) { return b.object().find<engine::Image>()->color; }

    /// A shape with a rigid body, at `position`.
    engine::Object& shape(const std::string& name, glm::vec3 position, const std::string& tag = "box1") {
        auto& o = scene.createObject(name);
        o.setTag(tag);
        o.setWorldPosition(position);
        o.add<engine::RigidBody>();
        o.add<engine::BoxCollider>();
        return o;
    }
    /// A carry controller of class C for `item`, wired to the take and throw buttons.
    template <class C>
    C& controller(engine::Object& item) {
        engine::Object& o = scene.createObject(item.name() + "-" + C::kName);
        o.add<engine::AudioSource>().mute = true;
        auto& c = o.add<C>();
        wire(c, item);
        return c;
    }
    template <class C>
    void wire(C& c, engine::Object& item) {
        c.item = &item;
        c.tempParent = &carryParent;
        c.guide = &guide;
        c.Button3 = &take;
        c.Button4 = &throwButton;
    }
    /// A distance from the carry point along +x.
    glm::vec3 fromGuide(float d) const { return guide.worldPosition() + glm::vec3(d, 0, 0); }

    static void hold(game::FixedButton& b, bool on) {
        if (on) b.onPointerDown(engine::PointerEvent{});
        else b.onPointerUp(engine::PointerEvent{});
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60.0f);
    }
    /// Presses `b` for exactly one frame.
    void tap(game::FixedButton& b) {
        hold(b, true);
        frame();
        hold(b, false);
    }
    /// Destroys every object made after `mark` objects existed (the fixture's own stay).
    void destroySince(std::size_t mark) {
        const auto& all = scene.objects();
        for (std::size_t i = mark; i < all.size(); ++i) scene.destroy(*all[i]);
        frame();
    }
    int throws() { return rt.log().count("Trying to throw"); }

    /// Sets an object field by its registered name, as a scene file would.
    void setField(engine::Component& c, const std::string& field, engine::Object* target) {
        const auto* type = rt.registry().find(std::type_index(typeid(c)));
        ASSERT_NE(type, nullptr);
        const auto* info = type->field(field);
        ASSERT_NE(info, nullptr) << "no field " << field << " on " << type->name;
        static_cast<engine::Ref<engine::Object>*>(info->address(c))->reset(target);
    }
    /// Something entering `zone`'s trigger volume.
    engine::BoxCollider& collider(const std::string& name, const std::string& tag) {
        auto& o = scene.createObject(name);
        o.setTag(tag);
        return o.add<engine::BoxCollider>();
    }
};

}  // namespace carrytest
