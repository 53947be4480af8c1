// CarrySounds: a short sound when any carrier of the scene picks its item up (the "PickUp"
// child's audio source) and when it lets go (the "Drop" child's). It only watches
// `isHolding`; carriers are gathered at the first frame, when all of them are active.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Carrier;

class CarrySounds : public engine::Component {
public:
    /// How many pick-ups and drops were heard (for tests and tools).
    int pickUps() const { return pickUps_; }
    int drops() const { return drops_; }

    void onFrame() override;

private:
    struct Watched { engine::Ref<Carrier> carrier; bool holding; };
    std::vector<Watched> watched_;
    bool gathered_ = false;
    int pickUps_ = 0, drops_ = 0;
};

}  // namespace game
