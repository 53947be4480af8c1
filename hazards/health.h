// healthplayer: the heart count and what it shows. dieplayer3: the death pose and the die
// panel, mirrored from two class-wide flags every frame.
//
// Hazard zones write the class-wide values (`healthplayer::health`, `dieplayer3::no`,
// `dieplayer3::m_die`); these two components only read them, apart from healthplayer
// setting the count to 3 at activation and cutting it down to 3, and lowering the die panel
// and death pose flags at activation (a level starts with no kill sequence carried over).
//
// Game over: a count of 0 or below hides the hearts, shows the game-over panel and resets
// the carry state, every frame until another scene is loaded. (A count below 0, reached
// when two kill sequences end in the same frame, is treated as 0 rather than ignored, so
// the game-over panel always appears; the count itself is left as it is.)
//
// A missing reference stops the step at the first action that needs it; the actions
// already done in that step stand, and the next frame starts again from the beginning.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/class_value.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class healthplayer final : public engine::Component {
public:
    static constexpr const char* kClassName = "healthplayer";
    static constexpr int kMaxHearts = 3;

    engine::Ref<engine::Object> heart1, heart2, heart3;
    engine::Ref<engine::Object> gameover;

    /// Hearts left; 3 whenever a healthplayer becomes active, 0 at application start.
    static inline engine::ClassValue<int> health{0, kClassName, "health"};

    void onActivate() override;
    void onFrame() override;
};

class dieplayer3 final : public engine::Component {
public:
    static constexpr const char* kClassName = "dieplayer3";

    /// While true the die panel is shown.
    static inline engine::ClassValue<bool> no{false, kClassName, "no"};
    engine::Ref<engine::Object> paneldie;
    /// The character's animation controller, taken from the component's own object at activation.
    engine::Ref<engine::Animator> m_Animator;
    /// Copied every frame into the animation parameter "die" (the death pose).
    static inline engine::ClassValue<bool> m_die{false, kClassName, "m_die"};

    void onActivate() override;
    void onFrame() override;
};

}  // namespace game
