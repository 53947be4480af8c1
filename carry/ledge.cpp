/*
 * Trigger events and frame updates end in attach() or detach(), which change only the parent of
 * Player.
 */
#include "carry/ledge.h"

#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace game {

namespace {
// Entry and exit share this tag, so the shape that attaches is also the one that detaches.
constexpr const char* kRidingShapeTag = "trangle2level3";
}

// liser repeats this every frame, so a Player it shares with another ledge is attached again by
// liser's next frame after a detach.
void Ledge::attach() {
    if (!Theledge || !Player) return;
    Player->setParent(Theledge->parent());
}

// The parent from before attach() is not restored. Entries are not counted either: with two
// colliders inside an any-collider ledge, the first to leave detaches.
void Ledge::detach() {
    if (!Player) return;
    Player->setParent(nullptr);
}

// The entering shape is only the signal; the object that gets re-parented is Player.
void tringleplatform::onEnter(engine::Collider& other) {
    if (other.object().hasTag(kRidingShapeTag)) attach();
}

void tringleplatform::onLeave(engine::Collider& other) {
    if (other.object().hasTag(kRidingShapeTag)) detach();
}

namespace {
template <class T>
void registerLedge(engine::ComponentRegistry& registry, const char* name, const char* summary) {
    registry.add<T>(name).field("Theledge", &T::Theledge).field("Player", &T::Player).summary(summary);
}
}  // namespace

void registerLedges(engine::ComponentRegistry& registry) {
    registerLedge<movewithplace>(registry, "movewithplace",
                                 "Attaches the character under the ledge's parent on any entry, detaches it on any exit.");
    registerLedge<platformplace>(registry, "platformplace",
                                 "Attaches the character under the ledge's parent on any entry, detaches it on any exit.");
    registerLedge<tringleplatform>(registry, "tringleplatform",
                                   "Attaches or detaches the character when the \"trangle2level3\" shape enters or leaves.");
    registerLedge<liser>(registry, "liser", "Attaches the character under the ledge's parent every frame.");
}

}  // namespace game
