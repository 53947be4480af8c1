#include "carry/carrier.h"

#include <glm/geometric.hpp>

#include "carry/button_feedback.h"
#include "carry/reset_carry_state.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"

namespace game {

namespace {
// Made on first use in each scene, by the first carrier that becomes active there.
struct CarryClassesFreed : engine::SceneSystem {
    explicit CarryClassesFreed(engine::Scene&) { ResetCarryState(); }
};
}  // namespace

void Carrier::onActivate() { scene().system<CarryClassesFreed>(); }

bool Carrier::showButtons() {
    if (!showButtonFeedback(Button3, truebox)) return false;
    return showButtonFeedback(Button4, falsebox);
}

void Carrier::tryPickUp(engine::ClassValue<bool>& holder, engine::ClassValue<bool>& canHold, float reach) {
    if (canHold && holder && distance <= reach) {
        isHolding = true;
        canHold = false;
    }
}

bool Carrier::measure() {
    if (!item || !guide) return false;
    distance = glm::distance(item->worldPosition(), guide->worldPosition());
    return true;
}

bool Carrier::carryOrRelease(engine::ClassValue<bool>& canHold) {
    auto* body = item ? item->find<engine::RigidBody>() : nullptr;
    if (!body) return false;
    if (isHolding) {
        body->useGravity = false;
        body->detectCollisions = true;
        body->isKinematic = false;
        if (!tempParent) return false;
        item->setParent(tempParent.get());
        if (!guide) return false;
        item->setWorldPosition(guide->worldPosition());
        if (falsebox) {
            canHold = true;
            log().info("Trying to throw");
            body->addForce(guide->forward() * throwForce);
            isHolding = false;
        }
    } else {
        body->useGravity = true;
        body->isKinematic = false;
        item->setParent(nullptr);
    }
    return true;
}

void Carrier::sampleButtons() {
    truebox = Button3 && Button3->Pressed;
    falsebox = Button4 && Button4->Pressed;
}

}  // namespace game
