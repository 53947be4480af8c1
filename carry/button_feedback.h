// The button feedback colour every button watcher of carry/ shows: the image on the button's
// own object is tinted 8-bit white every frame, alpha 50 while the button is seen held and
// 255 while it is seen released. The tint is set even while the button is hidden.
#pragma once

#include "engine/core/ref.h"
#include "player/fixed_button.h"

namespace game {

/// Alpha of the feedback tint while the button is seen held (about 0.196 as a fraction).
inline constexpr unsigned char kHeldAlpha = 50;

/// Tints the image of `button`'s object for the seen state `held`. False when the button is
/// unset or its object has no image, so the caller stops the operation at this step.
bool showButtonFeedback(const engine::Ref<FixedButton>& button, bool held);

}  // namespace game
