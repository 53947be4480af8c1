/*
 * Turns the sampled button states into the class-wide take request, then runs the shared Carrier
 * steps on it. Without an audio source on the object the frame ends at once, so nothing is carried
 * either.
 */
#include "carry/carry_controller.h"

#include "carry/reset_carry_state.h"
#include "engine/core/registry.h"

namespace game {

void CarryControllerBase::activate() { ticketsorce = object().find<engine::AudioSource>(); }

void CarryControllerBase::runFrame(engine::ClassValue<bool>& holder, engine::ClassValue<bool>& canHold, float reach) {
    // Sound follows the take request; a throw seen while it is raised ends the request.
    if (!ticketsorce) return;
    if (holder) {
        ticketsorce->mute = false;
        if (falsebox) holder = false;
    } else {
        ticketsorce->mute = true;
    }
    // Comes after the throw test, so with both buttons seen held the request is lowered and raised
    // again. A request raised here can pick up in this same frame, but its sound is unmuted only
    // in the next.
    if (truebox) holder = true;
    if (!showButtons()) return;
    tryPickUp(holder, canHold, reach);
    if (!measure()) return;
    if (!carryOrRelease(canHold)) return;
    sampleButtons();
}

// A scene left in mid-carry leaves canHold false, and tryPickUp would then refuse that class until
// it is raised again.
void ResetCarryState() {
#define CARRY_CLASS(Name, Reach) \
    Name::canHold = true;        \
    Name::holder = false;
#include "carry/carry_classes.inl"
#undef CARRY_CLASS
}

namespace {
template <class T>
void registerCarryClass(engine::ComponentRegistry& registry, const char* name) {
    auto type = registry.add<T>(name);
    type.field("ticketsorce", &T::ticketsorce);
    carrierFields(type).summary(
        "Carries its item at the carry point while the class's take request stands; the throw button lets it go.");
}
}  // namespace

void registerCarryControllers(engine::ComponentRegistry& registry) {
#define CARRY_CLASS(Name, Reach) registerCarryClass<Name>(registry, Name::kName);
#include "carry/carry_classes.inl"
#undef CARRY_CLASS
}

}  // namespace game
