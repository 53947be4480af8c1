// TakeLight: shows the state of the take request. While a request of a carrier wired to the
// take button stands and that carrier could pick up, the element's first child (a glow over
// the button) is shown, and the item that the request would pick up next is highlighted: of
// the pending carriers whose item is within its reach plus `approach`, the one closest to
// its reach (last frame's distance minus reach, the pick-up test's own numbers). The take
// rules are only read (Carrier::takePending, takeReach), never changed.
//
// The element copies the take button's rectangle every frame, so it sits over the button
// wherever the controls lay it out (its parent must cover the same rectangle as the
// button's: in the HUD both fill the screen). At activation it gives the button a TakeTap, so a press
// and release within one frame still raises the request.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "player/fixed_button.h"

namespace engine { class MeshRenderer; class Object; }

namespace game {

class Carrier;

class TakeLight : public engine::Component {
public:
    engine::Ref<FixedButton> button;          ///< the take button
    float approach = 3.0f;                    ///< world units beyond the reach at which a shape is highlighted
    glm::vec3 glow{0.55f, 0.55f, 0.45f};      ///< emission added to the highlighted shape

    /// True while a take request is pending.
    bool lit() const { return lit_; }
    /// The highlighted item, or null.
    engine::Object* highlighted() const { return highlighted_.get(); }

    void onActivate() override;
    void onFrame() override;
    void onDisable() override;

private:
    void followButton();
    void highlight(engine::Object* item);

    std::vector<engine::Ref<Carrier>> carriers_;
    bool gathered_ = false;
    bool lit_ = false;
    engine::Ref<engine::Object> highlighted_;
    engine::Ref<engine::MeshRenderer> highlightedMesh_;
    glm::vec3 highlightedBase_{0.0f};
};

/// Every carrier in `scene` whose take button is `take`.
std::vector<engine::Ref<Carrier>> carriersOf(engine::Scene& scene, const FixedButton* take);

}  // namespace game
