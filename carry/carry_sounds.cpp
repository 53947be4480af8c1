/*
 * Compares each gathered carrier's isHolding with the value remembered for it, and on a change
 * counts it and plays a child's sound.
 */
#include "carry/carry_sounds.h"

#include "carry/carrier.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

namespace {
void playChild(engine::Object& o, const char* name) {
    if (auto* child = o.findChild(name))
        if (auto* s = child->find<engine::AudioSource>()) s->play();
}
}  // namespace

void CarrySounds::onFrame() {
    if (!gathered_) {
        gathered_ = true;
        std::vector<Carrier*> found;
        for (const auto& o : scene().objects()) {
            found.clear();
            o->findAll(found);
            // Remembering the current state means an item already held at this point makes no
            // pick-up sound.
            for (Carrier* c : found) watched_.push_back({engine::Ref<Carrier>(c), c->isHolding});
        }
    }
    for (auto& w : watched_) {
        Carrier* c = w.carrier.get();
        // A pick-up and throw within one frame leave isHolding unchanged, so neither is counted.
        if (!c || c->isHolding == w.holding) continue;
        w.holding = c->isHolding;
        if (w.holding) {
            ++pickUps_;
            playChild(object(), "PickUp");
        } else {
            ++drops_;
            playChild(object(), "Drop");
        }
    }
}

}  // namespace game
