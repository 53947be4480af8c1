// StationSign: interface glue for the practice yard. A trigger at a station that shows the
// station's sign (a hint line) when the character arrives, and hides the signs beside it
// (the other children of the sign's parent), so only the sign of the station the player
// stands at is on screen. The sign's own HideAfter puts it away again after a while.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace game {

class StationSign : public engine::Component {
public:
    engine::Ref<engine::Object> sign;  ///< shown on arrival; null: nothing happens

    void onEnter(engine::Collider& other) override {
        engine::Object* s = sign.get();
        if (!s || !other.object().hasTag("Player")) return;
        if (engine::Object* group = s->parent())
            for (engine::Object* beside : group->children())
                if (beside != s) beside->setActive(false);
        s->setActive(true);
    }
};

}  // namespace game
