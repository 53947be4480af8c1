// Helpers for the puzzle manifests (pads.inl, door_cues.inl, door_rules.inl).
//
// A manifest line lists a variable number of flags; SHAPES_FOR_EACH applies a macro to each
// of them so one line can stamp out a class's flag members, its entry table and its rules.
// SHAPES_FOR_EACH_WITH passes a fixed first argument (the owning class) along. Both take up
// to 64 items, far more than any line needs. They must not be nested inside each other.
#pragma once

#define SHAPES_PARENS ()
#define SHAPES_EXPAND(...) SHAPES_EXPAND3(SHAPES_EXPAND3(SHAPES_EXPAND3(SHAPES_EXPAND3(__VA_ARGS__))))
#define SHAPES_EXPAND3(...) SHAPES_EXPAND2(SHAPES_EXPAND2(SHAPES_EXPAND2(SHAPES_EXPAND2(__VA_ARGS__))))
#define SHAPES_EXPAND2(...) SHAPES_EXPAND1(SHAPES_EXPAND1(SHAPES_EXPAND1(SHAPES_EXPAND1(__VA_ARGS__))))
#define SHAPES_EXPAND1(...) __VA_ARGS__

/// macro(item) for every item.
#define SHAPES_FOR_EACH(macro, ...) __VA_OPT__(SHAPES_EXPAND(SHAPES_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define SHAPES_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(SHAPES_FOR_EACH_AGAIN SHAPES_PARENS(macro, __VA_ARGS__))
#define SHAPES_FOR_EACH_AGAIN() SHAPES_FOR_EACH_HELPER

/// macro(context, item) for every item.
#define SHAPES_FOR_EACH_WITH(macro, context, ...) \
    __VA_OPT__(SHAPES_EXPAND(SHAPES_FOR_EACH_WITH_HELPER(macro, context, __VA_ARGS__)))
#define SHAPES_FOR_EACH_WITH_HELPER(macro, context, a1, ...) \
    macro(context, a1) __VA_OPT__(SHAPES_FOR_EACH_WITH_AGAIN SHAPES_PARENS(macro, context, __VA_ARGS__))
#define SHAPES_FOR_EACH_WITH_AGAIN() SHAPES_FOR_EACH_WITH_HELPER

/// Declares one class-wide flag inside a class that has `kClassName`.
#define SHAPES_DECLARE_FLAG(flag) static inline ::engine::ClassValue<bool> flag{false, kClassName, #flag};
