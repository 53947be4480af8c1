// SaveNotice: interface glue that shows a small notice while progress cannot be saved (the
// last save to the save file failed), and hides it again once a save succeeds. It takes no
// input and covers nothing the player needs: the game goes on, with the unlocks kept in
// memory for the rest of the run.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class SaveNotice : public engine::Component {
public:
    /// The notice shown while saving fails; a child, so this component keeps running.
    engine::Ref<engine::Object> notice;

    void onFrame() override;
};

}  // namespace game
