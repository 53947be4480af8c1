// Level end zones and level load zones.
//
// An end zone (unlocklevel2 .. unlocklevel20) is a trigger at the end of a level: when the
// character arrives it shows its object, raises its class's flag yesN (which unlocks level N
// for the rest of the run) and plays its sound. GATEWINE does the same without a flag. A load
// zone (loadlevel1 .. loadlevel20) only shows its object. The classes are stamped out from
// the level manifest (levels.h); every member is a real class with its own name and flag.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/class_value.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "progression/levels.h"

namespace engine { class Collider; }

namespace game {

/// Shared behaviour of the end zones. `flag` is the class's flag, or null (GATEWINE).
class EndZone : public engine::Component {
public:
    engine::Ref<engine::AudioSource> ticketsorce;
    engine::Ref<engine::Object> heart1;  ///< the object shown at arrival

    void onActivate() override;
    void onEnter(engine::Collider& other) override;

protected:
    explicit EndZone(engine::ClassValue<bool>* flag) : flag_(flag) {}

private:
    engine::ClassValue<bool>* flag_;
};

#define SHAPES_END_ZONE_CLASS(N)                                                                    \
    class unlocklevel##N : public EndZone {                                                         \
    public:                                                                                         \
        static inline engine::ClassValue<bool> yes##N{false, "unlocklevel" #N, "yes" #N};           \
        unlocklevel##N() : EndZone(&yes##N) {}                                                      \
    };
SHAPES_UNLOCKABLE_LEVELS(SHAPES_END_ZONE_CLASS)
#undef SHAPES_END_ZONE_CLASS

class GATEWINE : public EndZone {
public:
    GATEWINE() : EndZone(nullptr) {}
};

/// Shared behaviour of the load zones: show `LOAD` when the character arrives.
class LoadZone : public engine::Component {
public:
    engine::Ref<engine::Object> LOAD;
    void onEnter(engine::Collider& other) override;
};

#define SHAPES_LOAD_ZONE_CLASS(N) \
    class loadlevel##N : public LoadZone {};
SHAPES_ALL_LEVELS(SHAPES_LOAD_ZONE_CLASS)
#undef SHAPES_LOAD_ZONE_CLASS

}  // namespace game
