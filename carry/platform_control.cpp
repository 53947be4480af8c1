/*
 * Player entries and exits show and hide the two buttons, while each frame turns their states into
 * animator triggers. A frame tints, triggers and then samples, so a press reaches the animator one
 * frame later. A missing button, image or needed animator ends the frame before sampling.
 */
#include "carry/platform_control.h"

#include "carry/button_feedback.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace game {

void PlatformControl::onActivate() {
    animator = object().find<engine::Animator>();
    // Starts hidden, so the buttons appear only once something tagged Player enters.
    showButtons(false);
}

void PlatformControl::onFrame() {
    if (!showButtonFeedback(Button1, upp)) return;
    if (upp) {
        if (!animator) return;
        // Set again on each frame in which upp is true; if downn is true as well, "close" follows
        // in the same frame.
        animator->setTrigger("open");
    }
    if (!showButtonFeedback(Button2, downn)) return;
    if (downn) {
        if (!animator) return;
        animator->setTrigger("close");
    }
    // Both buttons are known to be set here, because showButtonFeedback returns false for an unset
    // one.
    upp = Button1->up;
    downn = Button2->down;
}

void PlatformControl::onEnter(engine::Collider& other) {
    if (other.object().hasTag("Player")) showButtons(true);
}

void PlatformControl::onLeave(engine::Collider& other) {
    if (other.object().hasTag("Player")) showButtons(false);
}

// Acts on the buttons' whole objects; an unset Button1 leaves Button2 unchanged too.
void PlatformControl::showButtons(bool on) {
    if (!Button1) return;
    Button1->object().setActive(on);
    if (!Button2) return;
    Button2->object().setActive(on);
}

namespace {
template <class T>
void registerControl(engine::ComponentRegistry& registry, const char* name) {
    registry.add<T>(name)
        .field("Button1", &T::Button1)
        .field("Button2", &T::Button2)
        .summary("Shows up/down buttons while the character is inside and sets the triggers \"open\"/\"close\" while they are held.");
}
}  // namespace

void registerPlatformControls(engine::ComponentRegistry& registry) {
    registerControl<moveplannne>(registry, "moveplannne");
    registerControl<triggermoveplane>(registry, "triggermoveplane");
}

}  // namespace game
