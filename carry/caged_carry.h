// The caged carry controllers: seven classes of one behaviour, stamped out from
// caged_classes.inl.
//
// A caged controller carries a shape that sits in a cage. Its gate `yes` opens when an
// object with one of the class's gate tags enters the controller's trigger volume and never
// closes again; a class with a second list of tags (`yes2`) needs both gates open. With the
// gate open the item is taken, carried and thrown like a carry controller's, sharing the
// partner carry class's flags: the caged controller reads the partner's `holder` (it never
// raises or lowers it, so it depends on a partner controller in the scene wired to the
// same buttons) and lowers and raises the partner's `canHold`. It owns no audio source.
//
// Per frame, in order: take tint, throw tint, gated pick-up test against last frame's
// distance, measure, hold or release, sample the buttons.
#pragma once

#include <string_view>

#include "carry/carrier.h"
#include "carry/carry_controller.h"
#include "carry/small_list.h"

namespace game {

/// Gate tags of a caged class.
using TagSet = SmallList<std::string_view, 2>;

class CagedCarryBase : public Carrier {
public:
    bool yes = false;   ///< the gate: open once a key shape has entered
    bool yes2 = false;  ///< the second gate; used only by classes with second gate tags

protected:
    void enter(engine::Collider& other, const TagSet& gate, const TagSet& gate2);
    void runFrame(bool twoGates, engine::ClassValue<bool>& holder, engine::ClassValue<bool>& canHold, float reach);
};

/// One caged class. `Self` gives kGate, kGate2, kReach and `Partner`, the carry class whose
/// flags it shares.
template <class Self>
class CagedCarry : public CagedCarryBase {
public:
    void onEnter(engine::Collider& other) override { enter(other, Self::kGate, Self::kGate2); }
    void onFrame() override {
        using P = typename Self::Partner;
        runFrame(!Self::kGate2.empty(), P::holder, P::canHold, Self::kReach);
    }
    bool takePending() const override {
        using P = typename Self::Partner;
        return P::holder && P::canHold && !isHolding && yes && (Self::kGate2.empty() || yes2);
    }
    float takeReach() const override { return Self::kReach; }
};

#define CAGED_TAGS(...) TagSet{__VA_ARGS__}
#define CAGED_CLASS(Name, Gate, Gate2, PartnerClass, Reach)          \
    class Name final : public CagedCarry<Name> {                     \
    public:                                                          \
        using Partner = PartnerClass;                                \
        static constexpr const char* kName = #Name;                  \
        static constexpr TagSet kGate = CAGED_TAGS Gate;             \
        static constexpr TagSet kGate2 = CAGED_TAGS Gate2;           \
        static constexpr float kReach = Reach;                       \
    };
#include "carry/caged_classes.inl"
#undef CAGED_CLASS
#undef CAGED_TAGS

/// Registers the seven caged carry classes.
void registerCagedCarry(engine::ComponentRegistry& registry);

}  // namespace game
