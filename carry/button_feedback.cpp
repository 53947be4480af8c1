/*
 * Looks up the image beside the button on every call and overwrites its whole colour, so a tint
 * set elsewhere does not last.
 */
#include "carry/button_feedback.h"

#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace game {

bool showButtonFeedback(const engine::Ref<FixedButton>& button, bool held) {
    if (!button) return false;
    auto* image = button->object().find<engine::Image>();
    if (!image) return false;
    image->color = engine::Color32{255, 255, 255, held ? kHeldAlpha : static_cast<unsigned char>(255)};
    return true;
}

}  // namespace game
