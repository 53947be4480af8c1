/*
 * Polls savesystem::failing every frame and calls setActive only when the notice's state has to
 * change.
 */
#include "progression/save_notice.h"

#include "progression/savesystem.h"

namespace game {

void SaveNotice::onFrame() {
    engine::Object* n = notice.get();
    if (!n) return;
    const bool show = savesystem::failing(runtime());
    if (n->activeSelf() != show) n->setActive(show);
}

}  // namespace game
