// The 36 hazard zone classes, stamped out from zones.inl: each a real class under its own
// name sharing HazardZone or LaserGuardedZone.
#pragma once

#include "hazards/hazard_zone.h"

namespace game {

#define HAZARD(cls)                                          \
    class cls final : public HazardZone {                    \
    public:                                                  \
        static constexpr const char* kClassName = #cls;      \
    };
#define GUARDED(cls, ...)                                                \
    class cls final : public LaserGuardedZone {                          \
    public:                                                              \
        static constexpr const char* kClassName = #cls;                  \
        static constexpr const char* kBlockTags[] = {__VA_ARGS__};       \
        std::span<const char* const> blockTags() const override { return kBlockTags; } \
    };
#include "hazards/zones.inl"
#undef GUARDED
#undef HAZARD

}  // namespace game
