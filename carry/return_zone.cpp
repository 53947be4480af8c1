/*
 * Sends objects back to a respawn point by looking up the entering collider's tag in a table
 * resolved at compile time, and registers the zone classes stamped out from that table.
 */
#include "carry/return_zone.h"

#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace game {

void ReturnZoneBase::handleEntry(const Slots& slots, const engine::Collider& other) {
    const std::string& tag = other.object().tag();
    // The loop goes on after a move, so a tag listed twice would move the objects of both its
    // slots.
    for (int i = 0; i < slots.count; ++i) {
        const Slot& slot = slots.test[i];
        if (tag != slot.tag) continue;
        engine::Object* target = (this->*slot.member).get();
        if (!target || !respownpoint) return;
        target->setWorldPosition(respownpoint->worldPosition());
    }
}

namespace {
template <class T>
void registerZone(engine::ComponentRegistry& registry) {
    auto type = registry.add<T>(T::kName);
    T::describe(type);
    type.summary("Moves the object of an entering tag's field to the respawn point, keeping its velocity.");
}
}  // namespace

void registerReturnZones(engine::ComponentRegistry& registry) {
// Only Name is used here; the same rows built the classes in the header.
#define RETURN_ZONE(Name, Tags, Renamed, DeclaredAfter) registerZone<Name>(registry);
#include "carry/return_zones.inl"
#undef RETURN_ZONE
}

}  // namespace game
