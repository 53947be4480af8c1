// The 23 door cue classes, stamped out from door_cues.inl. Each is a real class under its
// own name with its own class-wide flags (`sounddoor::yes1`), all sharing DoorCue.
#pragma once

#include "puzzle/door_cue.h"
#include "puzzle/manifest_macros.h"

namespace game {

#define FLAGS(...) SHAPES_FOR_EACH(SHAPES_DECLARE_FLAG, __VA_ARGS__)
#define CUE(cls, flags)                                           \
    class cls final : public DoorCue {                            \
    public:                                                       \
        static constexpr const char* kClassName = #cls;           \
        flags                                                     \
        std::span<const DoorRule> rules() const override;         \
    };
#include "puzzle/door_cues.inl"
#undef CUE
#undef FLAGS

}  // namespace game
