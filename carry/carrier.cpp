#include "carry/carrier.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "carry/button_feedback.h"
#include "carry/reset_carry_state.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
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

namespace {
// The character whose hands hold the item: the nearest object with a body at or above the
// carry parent.
const engine::Object* holderOf(engine::Object& carryParent) {
    for (engine::Object* o = &carryParent; o; o = o->parent())
        if (o->find<engine::RigidBody>()) return o;
    return nullptr;
}
}  // namespace

// A shape let go while it lay against the chest (a wall stopped it there) would be shot out
// of the character by the contact solver; it keeps passing through its holder until the two
// outlines are apart, and so drops where it is.
bool Carrier::overlapsHolder(const engine::RigidBody& body) const {
    const auto* holder = body.touchesNot ? body.touchesNot->find<engine::RigidBody>() : nullptr;
    glm::vec3 a0, a1, b0, b1;
    if (!holder || !engine::bodyBounds(scene(), body, a0, a1) || !engine::bodyBounds(scene(), *holder, b0, b1))
        return false;
    return glm::all(glm::lessThanEqual(a0, b1)) && glm::all(glm::lessThanEqual(b0, a1));
}

bool Carrier::carryOrRelease(engine::ClassValue<bool>& canHold) {
    auto* body = item ? item->find<engine::RigidBody>() : nullptr;
    if (!body) return false;
    if (isHolding) {
        body->useGravity = false;
        body->detectCollisions = true;
        body->isKinematic = false;
        if (!tempParent) return false;
        body->touchesNot = holderOf(*tempParent);
        item->setParent(tempParent.get());
        if (!guide) return false;
        item->setWorldPosition(carrySpot(*body));
        if (falsebox) {
            canHold = true;
            log().info("Trying to throw");
            body->addForce(guide->forward() * throwForce);
            isHolding = false;
        }
    } else {
        body->useGravity = true;
        body->isKinematic = false;
        if (body->touchesNot && !overlapsHolder(*body)) body->touchesNot = nullptr;
        item->setParent(nullptr);
    }
    return true;
}

glm::vec3 Carrier::carrySpot(const engine::RigidBody& body) const {
    // The item's shape is swept toward the carry point from the chest: the point above the
    // carry parent at the carry point's height, inside the character. It starts pulled back
    // by its own reach along the way, so that its front is at the chest: a wall the
    // character stands against is then ahead of it and stops it, while walls it overlaps
    // there (behind or beside the character) are passed over. Only solid level geometry
    // counts; other shapes and the character are left to the physics as before.
    constexpr float kSkin = 0.01f;  // kept between the item and what stopped it, units
    const glm::vec3 target = guide->worldPosition();
    glm::vec3 chest = tempParent->worldPosition();
    chest.y = target.y;
    const glm::vec3 way = target - chest;
    const float length = glm::length(way);
    if (length < 1e-4f) return target;
    const glm::vec3 dir = way / length;
    glm::vec3 lo, hi;
    if (!engine::bodyBounds(scene(), body, lo, hi)) return target;
    const glm::vec3 half = (hi - lo) * 0.5f;
    const glm::vec3 centre = (lo + hi) * 0.5f - item->worldPosition();
    const float reach = glm::dot(centre, dir) + glm::dot(half, glm::abs(dir));  // origin to front
    const glm::vec3 start = chest - dir * std::max(reach, 0.0f);
    engine::RaycastHit hit;
    if (!engine::sweepBody(scene(), body, start, target, hit)) return target;
    return start + dir * std::max(hit.distance - kSkin, 0.0f);
}

void Carrier::sampleButtons() {
    truebox = Button3 && Button3->Pressed;
    falsebox = Button4 && Button4->Pressed;
}

}  // namespace game
