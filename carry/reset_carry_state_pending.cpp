// Replaced by the carry controller family (carry/), which owns the twenty classes' flags.
#include "carry/reset_carry_state.h"

namespace game {
void ResetCarryState() {}
}  // namespace game
