/*
 * Counts, tests, clears and checks the flags of one door rule. The methods take their flag count
 * from size(), so they work on the same leading run of slots, up to the first null one. holds()
 * relies on problem() being empty for the rule, above all on a group split that lies within the
 * count.
 */
#include "puzzle/door_rule.h"

namespace game {

namespace {
int raisedCount(std::span<const RuleFlag> flags) {
    int n = 0;
    for (const RuleFlag& f : flags)
        if (*f.flag) ++n;
    return n;
}
}  // namespace

std::size_t DoorRule::size() const {
    std::size_t n = 0;
    while (n < flags.size() && flags[n].flag) ++n;
    return n;
}

bool DoorRule::holds() const {
    std::span<const RuleFlag> all(flags.data(), size());
    switch (when.form) {
        case ConditionForm::Single:
        case ConditionForm::AllOf:
            return raisedCount(all) == static_cast<int>(all.size());
        case ConditionForm::AnyOf:
            return raisedCount(all) >= 1;
        case ConditionForm::AtLeastTwoOf:
            return raisedCount(all) >= 2;
        case ConditionForm::Groups: {
            auto split = static_cast<std::size_t>(when.firstGroup);
            // With five flags and firstGroup 2, slots 0 and 1 form the first group and 2 to 4 the
            // second; flags raised in only one group are not enough.
            return raisedCount(all.first(split)) >= 1 && raisedCount(all.subspan(split)) >= 1;
        }
    }
    return false;  // not reached: every form is handled above
}

void DoorRule::lower() const {
    for (std::size_t i = 0; i < size(); ++i) *flags[i].flag = false;
}

std::string_view DoorRule::problem() const {
    std::size_t n = size();
    if (n == 0) return "names no flag";
    switch (when.form) {
        case ConditionForm::Single: return n == 1 ? "" : "single names more than one flag";
        case ConditionForm::AllOf:
        case ConditionForm::AnyOf: return n >= 2 ? "" : "needs two flags or more";
        case ConditionForm::AtLeastTwoOf: return n >= 3 ? "" : "needs three flags or more";
        case ConditionForm::Groups:
            // Each group must get a flag: of three flags a split at 1 or 2 passes, at 0 or 3 it
            // does not.
            return when.firstGroup >= 1 && static_cast<std::size_t>(when.firstGroup) < n ? ""
                                                                                        : "groups split outside the flags";
    }
    return "unknown condition form";
}

}  // namespace game
