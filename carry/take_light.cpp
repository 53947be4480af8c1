/*
 * Turns the pending take requests of the carriers wired to one button into a glow and a
 * highlighted item. The first frame gathers those carriers; each frame then copies the button's
 * rectangle, scans the carriers for the best item and passes it to highlight, which changes the
 * mesh's emission and remembers the value to put back. Disabling passes null, so the item gets its
 * own emission back.
 */
#include "carry/take_light.h"

#include "carry/carrier.h"
#include "carry/take_tap.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"

namespace game {

// A null take gives an empty list, not the carriers that have no button.
std::vector<engine::Ref<Carrier>> carriersOf(engine::Scene& scene, const FixedButton* take) {
    std::vector<engine::Ref<Carrier>> out;
    std::vector<Carrier*> found;
    for (const auto& o : scene.objects()) {
        found.clear();
        o->findAll(found);
        for (Carrier* c : found)
            if (take && c->Button3.get() == take) out.emplace_back(c);
    }
    return out;
}

void TakeLight::onActivate() {
    gathered_ = false;
    if (FixedButton* b = button.get())
        if (!b->object().find<TakeTap>()) b->object().add<TakeTap>();
    lit_ = true;  // so the first frame hides the glow
}

void TakeLight::followButton() {
    FixedButton* b = button.get();
    auto* mine = object().find<engine::UiRect>();
    auto* theirs = b ? b->object().find<engine::UiRect>() : nullptr;
    if (!mine || !theirs) return;
    mine->anchorMin = theirs->anchorMin;
    mine->anchorMax = theirs->anchorMax;
    mine->pivot = theirs->pivot;
    mine->position = theirs->position;
    mine->size = theirs->size;
    mine->scale = theirs->scale;
}

void TakeLight::highlight(engine::Object* item) {
    if (highlighted_.get() == item) return;
    // The old mesh is restored before the new base is read; if both items led to the same mesh,
    // the glow would otherwise be added twice.
    if (auto* m = highlightedMesh_.get()) m->emission = highlightedBase_;
    highlighted_ = item;
    highlightedMesh_ = item ? item->findInChildren<engine::MeshRenderer>() : nullptr;
    if (auto* m = highlightedMesh_.get()) {
        highlightedBase_ = m->emission;
        m->emission = highlightedBase_ + glow;
    }
}

void TakeLight::onFrame() {
    // Carriers are gathered once every component of the scene has been activated.
    if (!gathered_) {
        carriers_ = carriersOf(scene(), button.get());
        gathered_ = true;
    }
    followButton();
    bool pending = false;
    engine::Object* next = nullptr;
    float best = 0.0f;
    for (auto& ref : carriers_) {
        Carrier* c = ref.get();
        if (!c || !c->isActive() || !c->takePending()) continue;
        // Set before the item checks, so the button glows even when no item is near enough to
        // highlight.
        pending = true;
        engine::Object* item = c->item.get();
        if (!item || !item->activeInHierarchy()) continue;
        // With approach 3 and a reach of 2, a distance of 4 gives margin 2 and qualifies, while a
        // distance of 6 gives 4 and is skipped.
        float margin = c->distance - c->takeReach();
        if (margin > approach) continue;
        if (!next || margin < best) {
            next = item;
            best = margin;
        }
    }
    highlight(next);
    if (pending != lit_) {
        lit_ = pending;
        auto& kids = object().children();
        if (!kids.empty()) kids.front()->setActive(pending);
    }
}

void TakeLight::onDisable() { highlight(nullptr); }

}  // namespace game
