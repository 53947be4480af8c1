// The rule table of every door cue, expanded from door_rules.inl, and each cue class's own
// slice of it. A rule names its classes through `kClassName`, so a misspelt cue or pad class
// and a flag the class does not own fail to compile.
#include "puzzle/door_cue_classes.h"
#include "puzzle/pad_classes.h"

namespace game {

namespace {
#define SHAPES_RULE_FLAG(cls, flag) RuleFlag{#flag, &cls::flag},
#define RULE(cue, cls, condition, ...) \
    DoorRule{cue::kClassName, cls::kClassName, condition, {SHAPES_FOR_EACH_WITH(SHAPES_RULE_FLAG, cls, __VA_ARGS__)}},
const DoorRule kDoorRules[] = {
#include "puzzle/door_rules.inl"
};
#undef RULE
#undef SHAPES_RULE_FLAG
}  // namespace

std::span<const DoorRule> doorRules() { return kDoorRules; }

#define CUE(cls, flags)                                             \
    std::span<const DoorRule> cls::rules() const {                  \
        static const std::vector<DoorRule> kRules = rulesOfCue(kClassName); \
        return kRules;                                              \
    }
#include "puzzle/door_cues.inl"
#undef CUE

}  // namespace game
