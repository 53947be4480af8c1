// ResetCarryState: makes every carry controller class ready to pick up again and clears
// every latched take request (raises canHold and lowers holder of all twenty classes).
// It touches only class-wide flags, never an instance's fields, so a held shape stays held.
#pragma once

namespace game {
void ResetCarryState();
}  // namespace game
