/*
 * Holds one process-wide flag that the signal handler raises and QuitSignalled reads. The
 * constructor clears it before installing the handlers, so a signal that lands during set-up is
 * kept, not wiped.
 */
#include "frontend/desktop/quit_signal.h"

namespace squish {

namespace {

volatile std::sig_atomic_t gQuitSignalled = 0;

extern "C" void OnQuitSignal(int) { gQuitSignalled = 1; }

}  // namespace

QuitSignalWatch::QuitSignalWatch() {
    gQuitSignalled = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

QuitSignalWatch::~QuitSignalWatch() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool QuitSignalled() { return gQuitSignalled != 0; }

}  // namespace squish
