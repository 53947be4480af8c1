/*
 * Plays a click on pointer down, and spreads one click over a tree of interface elements by
 * walking from the root object itself down through its descendants.
 */
#include "carry/tap_sounds.h"

#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "player/fixed_button.h"

namespace game {

void TapSound::onActivate() {
    if (!sound) sound = object().find<engine::AudioSource>();
}

void TapSound::onPointerDown(const engine::PointerEvent&) {
    if (auto* s = sound.get()) s->play();
}

namespace {
bool isButton(const engine::Object& o) {
    return o.find<engine::Button>() || o.find<FixedButton>() || o.find<engine::VirtualButton>();
}
void give(engine::Object& o, engine::AudioSource* click, int& count) {
    // A button that already has a TapSound keeps it and is not counted, but its children are still
    // visited.
    if (isButton(o) && !o.find<TapSound>()) {
        o.add<TapSound>().sound = click;
        ++count;
    }
    for (auto* child : o.children()) give(*child, click, count);
}
}  // namespace

void TapSounds::onActivate() {
    auto* click = object().findInChildren<engine::AudioSource>();
    if (!click) return;
    buttons_ = 0;
    give(object(), click, buttons_);
}

}  // namespace game
