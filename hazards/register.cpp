/*
 * Enters the components in the registry under the names and fields that scene files use. The zones
 * come from zones.inl, included between two macros, so each of its rows becomes one registration
 * here just as it becomes one class in zone_classes.h. A row added there needs no edit here, while
 * the components after the include are written out by hand.
 */
#include "hazards/register.h"

#include "engine/core/registry.h"
#include "hazards/health.h"
#include "hazards/laser_beam.h"
#include "hazards/practice_zone.h"
#include "hazards/zone_classes.h"

namespace game {

// `ticketsorce` may be set by a scene but is replaced at activation by the audio source on
// the zone's own object. Fields only found at activation (m_Animator, lr) are not registered.
void registerHazardsComponents(engine::ComponentRegistry& registry) {
// The member pointers name the base class because a row's class adds no fields of its own. #cls
// builds the registered name from the class name, so the two cannot drift apart.
#define HAZARD(cls)                                   \
    registry.add<cls>(#cls)                           \
        .field("ticketsorce", &HazardZone::ticketsorce) \
        .field("yes", &HazardZone::yes)               \
        .field("player", &HazardZone::player)         \
        .field("respownpoint", &HazardZone::respownpoint) \
        .field("timeLeft", &HazardZone::timeLeft)     \
        .summary("hazard zone");
// The block tags arrive as the variadic arguments and are dropped: zone_classes.h compiles them
// into the class, so they are not a field.
#define GUARDED(cls, ...)                                   \
    registry.add<cls>(#cls)                                 \
        .field("ticketsorce", &LaserGuardedZone::ticketsorce) \
        .field("yes", &LaserGuardedZone::yes)               \
        .field("timeLeft", &LaserGuardedZone::timeLeft)     \
        .field("placelazer", &LaserGuardedZone::placelazer) \
        .field("originplace", &LaserGuardedZone::originplace) \
        .field("can", &LaserGuardedZone::can)               \
        .field("player", &LaserGuardedZone::player)         \
        .field("respownpoint", &LaserGuardedZone::respownpoint) \
        .summary("laser-guarded hazard zone");
#include "hazards/zones.inl"
#undef GUARDED
#undef HAZARD

    // The heart count is a class-wide static set at activation, so it is not registered as a
    // field.
    registry.add<healthplayer>("healthplayer")
        .field("heart1", &healthplayer::heart1)
        .field("heart2", &healthplayer::heart2)
        .field("heart3", &healthplayer::heart3)
        .field("gameover", &healthplayer::gameover)
        .summary("The heart count, its heart images and the game-over panel.");
    registry.add<dieplayer3>("dieplayer3")
        .field("paneldie", &dieplayer3::paneldie)
        .summary("On the character: the death pose and the die panel follow the kill sequence.");
    registry.add<ss>("ss").summary("Draws a laser beam to the first obstacle along the object's forward.");
    registry.add<PracticeZone>("PracticeZone")
        .field("player", &PracticeZone::player)
        .field("respownpoint", &PracticeZone::respownpoint)
        .field("blockTag", &PracticeZone::blockTag)
        .summary("Practice yard hazard: puts the character back at respownpoint at once, no heart taken; "
                 "calm while a block tagged blockTag is inside.");
}

}  // namespace game
