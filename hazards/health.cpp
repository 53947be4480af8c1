#include "hazards/health.h"

#include <initializer_list>

#include "carry/reset_carry_state.h"

namespace game {

namespace {
// Shows or hides each object in order; false at the first missing one.
bool show(std::initializer_list<std::pair<engine::Ref<engine::Object>*, bool>> steps) {
    for (auto [ref, on] : steps) {
        engine::Object* o = ref->get();
        if (!o) return false;
        o->setActive(on);
    }
    return true;
}
}  // namespace

void healthplayer::onActivate() {
    health = kMaxHearts;
    // A level starts alive: a kill sequence cut short by a load (paused, then Retry or
    // Menu) never reached the step that lowers these, and nothing else would.
    dieplayer3::no = false;
    dieplayer3::m_die = false;
    show({{&heart1, true}, {&heart2, true}, {&heart3, true}, {&gameover, false}});
}

void healthplayer::onFrame() {
    if (health > kMaxHearts) health = kMaxHearts;
    switch (health.get()) {
        case 3: show({{&heart1, true}, {&heart2, true}, {&heart3, true}}); return;
        case 2: show({{&heart1, true}, {&heart2, true}, {&heart3, false}}); return;
        case 1: show({{&heart1, true}, {&heart2, false}, {&heart3, false}}); return;
        default:  // 0 or below: game over
            if (show({{&heart1, false}, {&heart2, false}, {&heart3, false}, {&gameover, true}})) ResetCarryState();
            return;
    }
}

void dieplayer3::onActivate() { m_Animator = object().find<engine::Animator>(); }

void dieplayer3::onFrame() {
    engine::Animator* animator = m_Animator.get();
    if (!animator) return;
    animator->setBool("die", m_die);
    if (engine::Object* panel = paneldie.get()) panel->setActive(no);
}

}  // namespace game
