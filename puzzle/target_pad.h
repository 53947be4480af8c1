// TargetPad: the one implementation behind every target pad class (pad_classes.h).
//
// A pad is a trigger volume that recognises shapes by tag. Each class gives its entries in
// the order the manifest lists them; an entry is a tag, the bool parameter it drives on the
// animation controller of the pad's own object, and the class-wide flags it raises on entry
// and lowers on exit. The flags are statics of the pad class (or, on the first two levels,
// of the door cue class that reads them), so every instance of a class shares them while
// each instance drives its own controller. Pads count nothing: the exit of any matching
// shape writes false, even while a second shape with the same tag is still inside.
//
// A pad whose object has no animation controller ignores every collider: neither parameter
// nor flag changes. Pads do no per-frame work and are called only by the engine.
#pragma once

#include <array>
#include <span>

#include "engine/anim/animator.h"
#include "engine/core/class_value.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine { class Collider; }

namespace game {

/// A class-wide flag of a pad or door cue class.
using Flag = engine::ClassValue<bool>;

/// One recognised tag of a pad class.
struct PadEntry {
    const char* tag;                 ///< compared exactly with the entering object's tag
    const char* parameter;           ///< bool parameter of the pad's animation controller
    std::array<Flag*, 2> flags{};    ///< flags raised on entry, lowered on exit; unused slots null
};

class TargetPad : public engine::Component {
public:
    /// The class's entries, in the order they are compared.
    virtual std::span<const PadEntry> entries() const = 0;

    void onActivate() override;
    void onEnter(engine::Collider& other) override;
    void onLeave(engine::Collider& other) override;

private:
    void apply(const engine::Collider& other, bool arrived);

    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
