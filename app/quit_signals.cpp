/*
 * Records the latest SIGTERM or SIGINT in a flag for the run to poll, because little else may
 * safely be done inside a handler.
 */
#include "app/quit_signals.h"

#include <signal.h>

namespace app {
namespace {

volatile sig_atomic_t received = 0;

void OnQuitSignal(int signal) {
    received = signal;
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

int QuitSignal() {
    return received;
}

}  // namespace app
