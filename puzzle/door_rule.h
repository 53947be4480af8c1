// Door cue rules as data: a rule names the class whose flags it reads, a condition form
// from a small closed vocabulary, and the flags in the order the form reads them.
//
// The forms are the only logic: a rule never carries a hand-written boolean expression.
// Groups split the flag list in two at `firstGroup`; each group needs one raised flag.
// The table itself (door_rules.inl) is expanded in door_rules.cpp.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/core/class_value.h"

namespace game {

using Flag = engine::ClassValue<bool>;

enum class ConditionForm { Single, AllOf, AnyOf, AtLeastTwoOf, Groups };

struct Condition {
    ConditionForm form = ConditionForm::Single;
    int firstGroup = 0;  ///< Groups only: how many of the flags form the first group
};

inline constexpr Condition single{ConditionForm::Single};
inline constexpr Condition allOf{ConditionForm::AllOf};
inline constexpr Condition anyOf{ConditionForm::AnyOf};
inline constexpr Condition atLeastTwoOf{ConditionForm::AtLeastTwoOf};
constexpr Condition groups(int firstGroupSize) { return {ConditionForm::Groups, firstGroupSize}; }

struct RuleFlag {
    const char* name = nullptr;
    Flag* flag = nullptr;
};

struct DoorRule {
    const char* cue;        ///< door cue class that tests the rule
    const char* flagClass;  ///< class whose flags it reads
    Condition when;
    std::array<RuleFlag, 5> flags{};  ///< in the order the form reads them; unused slots null

    /// Number of flags the rule names.
    std::size_t size() const;
    /// Whether the condition holds over the flags' current values.
    bool holds() const;
    /// Lowers every flag the rule names.
    void lower() const;
    /// Empty when the rule is well formed, else what is wrong with it.
    std::string_view problem() const;
};

/// Every rule of every door cue, in table order.
std::span<const DoorRule> doorRules();

}  // namespace game
