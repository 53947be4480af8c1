/*
 * A sig_atomic_t flag carries the signal from the handler to the polling reader, because a handler
 * may portably do little more than store to one.
 */
#include "app/quit_signals.h"

#include <csignal>

#include <signal.h>

namespace app {

namespace {
volatile std::sig_atomic_t signalled = 0;

void noteQuitSignal(int) { signalled = 1; }
}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal is not caught
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool quitSignalled() { return signalled != 0; }

}  // namespace app
