// SIGTERM and SIGINT as an orderly end: the handler only notes the signal, and the play loop
// ends at its next frame and runs the runtime's quit path, the same as the Quit button and
// a closed window. The handlers reset themselves, so a second signal ends the process at
// once (a stuck frame can still be interrupted).
#pragma once

namespace app {

/// Installs the handlers for SIGTERM and SIGINT.
void installQuitSignals();

/// True once SIGTERM or SIGINT arrived.
bool quitSignalled();

}  // namespace app
