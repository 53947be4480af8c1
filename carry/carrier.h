// Carrier: the state and the steps that the carry controllers and the caged carry controllers
// share. Both hold one item at a carry point, tint their take and throw buttons, measure the
// item-to-carry-point distance for the next frame's pick-up test and let go on a throw; they
// differ only in how the take request is raised and whether a gate must be open first.
//
// Every step returns false when a reference it needs is missing, and the caller then ends
// the frame there: the steps already done stand and the next frame starts from the top.
// Buttons act with one frame's delay: `truebox`/`falsebox` are the states sampled at the end
// of the previous frame.
#pragma once

#include "engine/core/class_value.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "player/fixed_button.h"

namespace engine { class RigidBody; }

namespace game {

class Carrier : public engine::Component {
public:
    /// The first carrier to become active in a scene frees every carry class
    /// (ResetCarryState): a level never starts with a take request or a pick-up left over
    /// from the scene it replaced, whose last frames may still have seen a finger on TAKE.
    void onActivate() override;

    engine::Ref<FixedButton> Button3;      ///< the take button
    engine::Ref<FixedButton> Button4;      ///< the throw button
    engine::Ref<engine::Object> item;      ///< the carried object; must have a rigid body
    engine::Ref<engine::Object> tempParent;///< the item's parent while it is held
    engine::Ref<engine::Object> guide;     ///< the carry point; its forward is the throw direction
    bool isHolding = false;                ///< true while the item is held
    float distance = 0.0f;                 ///< item-to-guide distance measured last frame, world units
    bool truebox = false;                  ///< take button as sampled at the end of last frame
    bool falsebox = false;                 ///< throw button as sampled at the end of last frame

    /// Read-only views for the take feedback (take_light.h); they change nothing.
    /// True while this carrier's take request stands and it could pick up its item.
    virtual bool takePending() const { return false; }
    /// The largest item-to-carry-point distance at which a pending request picks up.
    virtual float takeReach() const { return 0.0f; }

protected:
    /// Tints the take and then the throw button for the sampled states.
    bool showButtons();
    /// Starts holding when the class may pick up, the take request is raised and last
    /// frame's distance is within `reach` (equality included); lowers `canHold` then.
    void tryPickUp(engine::ClassValue<bool>& holder, engine::ClassValue<bool>& canHold, float reach);
    /// Stores this frame's item-to-guide distance.
    bool measure();
    /// Holds the item at the carry point (throwing it when throw is seen held, which raises
    /// `canHold`) or, when not holding, lets it fall at the top level of the scene.
    bool carryOrRelease(engine::ClassValue<bool>& canHold);
    /// Samples the buttons for the next frame.
    void sampleButtons();
    /// Where the held item goes this frame: the carry point, or, when solid level geometry
    /// (a wall, a closed door) is in the way from the character's chest to it, the last
    /// spot before that geometry where the item's shape fits.
    glm::vec3 carrySpot(const engine::RigidBody& body) const;
    bool overlapsHolder(const engine::RigidBody& body) const;

private:
    // Not settable by scenes and never assigned: a throw adds a zero force, so the item
    // simply leaves the carry point with the velocity physics gave it.
    float throwForce = 0.0f;
};

/// Registers the fields every carrier shares with the scene, in their declared order.
template <class T>
engine::TypeBuilder<T>& carrierFields(engine::TypeBuilder<T>& type) {
    return type.field("Button3", &Carrier::Button3)
        .field("Button4", &Carrier::Button4)
        .field("item", &Carrier::item)
        .field("tempParent", &Carrier::tempParent)
        .field("guide", &Carrier::guide)
        .field("isHolding", &Carrier::isHolding)
        .field("distance", &Carrier::distance);
}

}  // namespace game
