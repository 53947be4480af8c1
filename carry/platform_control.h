// Platform controls: put an up and a down button on screen while the character stands in
// the control's trigger volume, and drive the animation controller on the control's own
// object: the trigger "open" in every frame the up button is seen held, "close" in every
// frame the down button is seen held ("open" first when both are). The controller's clips
// do the moving. The buttons act with one frame's delay and are tinted every frame, even
// while hidden; a hidden button that still reads as held keeps setting its trigger.
//
// moveplannne and triggermoveplane are the same control under two names.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "player/fixed_button.h"

namespace engine { class ComponentRegistry; }

namespace game {

class PlatformControl : public engine::Component {
public:
    engine::Ref<FixedButton> Button1;  ///< the up button
    engine::Ref<FixedButton> Button2;  ///< the down button
    engine::Ref<engine::Animator> animator;  ///< looked up on the own object at activation
    bool upp = false;    ///< Button1.up as sampled at the end of last frame
    bool downn = false;  ///< Button2.down as sampled at the end of last frame

    void onActivate() override;
    void onFrame() override;
    void onEnter(engine::Collider& other) override;
    void onLeave(engine::Collider& other) override;

private:
    void showButtons(bool on);
};

class moveplannne final : public PlatformControl {};
class triggermoveplane final : public PlatformControl {};

void registerPlatformControls(engine::ComponentRegistry& registry);

}  // namespace game
