// animatormagnet: a component class with no fields and no behaviour. Scenes may carry it;
// an object that does is unaffected. The magnet poses themselves are driven by
// ThirdPersonCharacter through the "magnet" and "magnet2" parameters.
#pragma once

#include "engine/core/component.h"

namespace game {

class animatormagnet : public engine::Component {};

}  // namespace game
