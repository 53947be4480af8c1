// Ledges: make the character a child of a moving object so that it travels with it.
// Attaching re-parents `Player` under the parent of `Theledge` (the top level when the ledge
// has none); detaching re-parents it to the top level. Both keep the world placement. No
// ledge checks where the character is.
//
//   movewithplace, platformplace  any collider entering attaches, any leaving detaches
//   tringleplatform               only the "trangle2level3" shape attaches and detaches
//   liser                         attaches every frame and never detaches
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine { class ComponentRegistry; }

namespace game {

class Ledge : public engine::Component {
public:
    engine::Ref<engine::Object> Theledge;  ///< its parent is what the character rides
    engine::Ref<engine::Object> Player;    ///< the character's object

protected:
    void attach();
    void detach();
};

/// Attaches on every entry and detaches on every exit, whatever the tag.
class AnyColliderLedge : public Ledge {
public:
    void onEnter(engine::Collider&) override { attach(); }
    void onLeave(engine::Collider&) override { detach(); }
};

class movewithplace final : public AnyColliderLedge {};
class platformplace final : public AnyColliderLedge {};

class tringleplatform final : public Ledge {
public:
    void onEnter(engine::Collider& other) override;
    void onLeave(engine::Collider& other) override;
};

class liser final : public Ledge {
public:
    void onFrame() override { attach(); }
};

void registerLedges(engine::ComponentRegistry& registry);

}  // namespace game
