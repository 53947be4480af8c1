// The 120 target pad classes, stamped out from pads.inl (pads that own their flags) and
// cue_pads.inl (pads of levels 1 and 2 and pads without flags). Each is a real class under
// its own name whose class-wide flags (`triggerstar::open`, `box1targget::m_open`) are
// declared here once; door cues read these same statics. Entry tables: pad_tables.cpp.
#pragma once

#include "puzzle/manifest_macros.h"
#include "puzzle/target_pad.h"

namespace game {

#define FLAGS(...) SHAPES_FOR_EACH(SHAPES_DECLARE_FLAG, __VA_ARGS__)
#define PAD(cls, flags, ...)                                      \
    class cls final : public TargetPad {                          \
    public:                                                       \
        static constexpr const char* kClassName = #cls;           \
        flags                                                     \
        static std::span<const PadEntry> table();                 \
        std::span<const PadEntry> entries() const override { return table(); } \
    };
#include "puzzle/pads.inl"
#include "puzzle/cue_pads.inl"
#undef PAD
#undef FLAGS

}  // namespace game
