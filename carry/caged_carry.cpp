/*
 * Trigger entries latch the gate flags, and each frame runs the shared Carrier steps, trying a
 * pick-up only while the needed gates are open. A step that returns false ends the frame before
 * sampling, so the old button states carry over.
 */
#include "carry/caged_carry.h"

#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace game {

void CagedCarryBase::enter(engine::Collider& other, const TagSet& gate, const TagSet& gate2) {
    const std::string& tag = other.object().tag();
    if (gate.contains(tag)) yes = true;
    if (gate2.contains(tag)) yes2 = true;
}

void CagedCarryBase::runFrame(bool twoGates, engine::ClassValue<bool>& holder, engine::ClassValue<bool>& canHold,
                              float reach) {
    if (!showButtons()) return;
    // Runs before measure(), so it sees the previous distance; with that still at its default 0, a
    // first-frame request passes any non-negative reach.
    if (yes && (!twoGates || yes2)) tryPickUp(holder, canHold, reach);
    if (!measure()) return;
    if (!carryOrRelease(canHold)) return;
    sampleButtons();
}

namespace {
template <class T>
void registerCagedClass(engine::ComponentRegistry& registry) {
    auto type = registry.add<T>(T::kName);
    carrierFields(type).field("yes", &T::yes);
    // Decided at compile time, so a class without second gate tags exposes no yes2 field to
    // scenes.
    if constexpr (!T::kGate2.empty()) type.field("yes2", &T::yes2);
    type.summary("Carries a caged item once a key shape has entered the cage, sharing its partner carry class's take request.");
}
}  // namespace

void registerCagedCarry(engine::ComponentRegistry& registry) {
#define CAGED_CLASS(Name, Gate, Gate2, PartnerClass, Reach) registerCagedClass<Name>(registry);
#include "carry/caged_classes.inl"
#undef CAGED_CLASS
}

}  // namespace game
