// ShowHide: interface glue that shows or hides one object when a button calls it, so a
// button can open the pause panel or close the level-complete panel. A button object may
// carry several Buttons; each calls one operation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class ShowHide : public engine::Component {
public:
    engine::Ref<engine::Object> target;  ///< the object shown and hidden (default: this object)

    void show() { set(true); }
    void hide() { set(false); }
    void toggle() {
        engine::Object* t = resolved();
        if (t) t->setActive(!t->activeSelf());
    }

private:
    engine::Object* resolved() { return target ? target.get() : &object(); }
    void set(bool on) {
        if (engine::Object* t = resolved()) t->setActive(on);
    }
};

}  // namespace game
