// The entry tables of every pad class, expanded from the same manifest lines that declare
// the classes. Inside `cls::table()` an unqualified flag name is the class's own flag.
#include "puzzle/door_cue_classes.h"
#include "puzzle/pad_classes.h"

namespace game {

#define SHAPES_FLAG_ADDRESS(flag) &flag,
#define ON(tag, flag) PadEntry{tag, #flag, {&flag}}
#define ON_AS(tag, parameter, flag) PadEntry{tag, parameter, {&flag}}
#define RAISES(tag, parameter, ...) PadEntry{tag, parameter, {SHAPES_FOR_EACH(SHAPES_FLAG_ADDRESS, __VA_ARGS__)}}
#define PAD(cls, flags, ...)                                    \
    std::span<const PadEntry> cls::table() {                    \
        static constexpr PadEntry kEntries[] = {__VA_ARGS__};   \
        return kEntries;                                        \
    }
#include "puzzle/pads.inl"
#include "puzzle/cue_pads.inl"
#undef PAD
#undef RAISES
#undef ON_AS
#undef ON
#undef SHAPES_FLAG_ADDRESS

}  // namespace game
