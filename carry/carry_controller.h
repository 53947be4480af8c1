// The carry controllers: twenty classes of one behaviour, stamped out from carry_classes.inl.
//
// A carry controller carries the one object in its `item`. Each class owns a pair of
// class-wide flags: `holder`, the latched take request (raised when take is seen held,
// lowered when throw is seen held at the start of a frame in which it is raised), and
// `canHold`, whether a controller of the class may pick up (lowered at a pick-up, raised at
// a throw). Because the flags belong to the class, all controllers of one class pick up and
// let go in step, one item per class at a time, while classes do not affect each other.
// The caged carry controllers use the flags of seven of these classes.
//
// Per frame, in order: sound and throw release, take button, throw button, pick-up test
// against last frame's distance, measure, hold or release, sample the buttons.
#pragma once

#include "carry/carrier.h"
#include "engine/audio/audio_source.h"

namespace engine { class ComponentRegistry; }

namespace game {

/// State and steps of every carry controller; `holder`, `canHold` and the reach come from
/// the class (see CarryController).
class CarryControllerBase : public Carrier {
public:
    /// Replaced at activation by the audio source on the controller's own object.
    engine::Ref<engine::AudioSource> ticketsorce;

protected:
    void activate();
    void runFrame(engine::ClassValue<bool>& holder, engine::ClassValue<bool>& canHold, float reach);
};

/// One carry controller class. `Self` is the stamped class, which owns `holder`, `canHold`
/// and `kReach`.
template <class Self>
class CarryController : public CarryControllerBase {
public:
    void onActivate() override {
        Carrier::onActivate();
        activate();
    }
    void onFrame() override { runFrame(Self::holder, Self::canHold, Self::kReach); }
    bool takePending() const override { return Self::holder && Self::canHold && !isHolding; }
    float takeReach() const override { return Self::kReach; }
};

#define CARRY_CLASS(Name, Reach)                                                        \
    class Name final : public CarryController<Name> {                                   \
    public:                                                                             \
        static constexpr const char* kName = #Name;                                     \
        static constexpr float kReach = Reach;                                          \
        static inline engine::ClassValue<bool> holder{false, #Name, "holder"};          \
        static inline engine::ClassValue<bool> canHold{true, #Name, "canHold"};         \
    };
#include "carry/carry_classes.inl"
#undef CARRY_CLASS

/// Registers the twenty carry controller classes.
void registerCarryControllers(engine::ComponentRegistry& registry);

}  // namespace game
