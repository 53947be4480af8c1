/*
 * Restarts the level's hints by switching their objects off and on, because HideAfter resets its
 * count in onEnable, not in onFrame.
 */
#include "progression/hint_recall.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "progression/hide_after.h"
#include "progression/tutorial.h"

namespace game {

void HintRecall::showAgain() {
    for (const auto& o : object().scene().objects()) {
        if (!o->find<HideAfter>() && !o->find<Tutorial>()) continue;
        if (o->activeSelf()) o->setActive(false);  // shown anew: its count starts again
        o->setActive(true);
    }
}

}  // namespace game
