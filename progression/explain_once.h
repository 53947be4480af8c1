// ExplainOnce: a caption that explains controls the first time the player meets them. On
// the caption's object (beside a HideAfter that lets it step out of the way): shown at its
// start only while `when` (the control it explains) is shown, and only the first time in a
// run of the game; hidden otherwise. Shown again by the HUD's "?" button, it stays only
// where `when` is shown. No `when`: never shown.
#pragma once

#include "engine/core/class_value.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class ExplainOnce : public engine::Component {
public:
    static constexpr const char* kClassName = "ExplainOnce";
    /// Set the first time a caption was shown in this run (per application start).
    static inline engine::ClassValue<bool> explained{false, kClassName, "explained"};

    engine::Ref<engine::Object> when;

    void onActivate() override {
        if (!controlShown() || explained) {
            object().setActive(false);
            return;
        }
        explained = true;
    }
    void onFrame() override {
        if (!controlShown()) object().setActive(false);
    }

private:
    bool controlShown() const { return when && when->activeInHierarchy(); }
};

}  // namespace game
