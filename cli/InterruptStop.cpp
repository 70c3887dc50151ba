/*
 * Turns termination signals into a stop request, through a watcher thread that waits for them.
 */
#include "InterruptStop.h"

#include <ctime>

#include <pthread.h>

namespace dotforge::cli {

TInterruptStop::TInterruptStop() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGHUP);
    // Must come before the watcher starts: a new thread inherits the mask, and sigtimedwait needs
    // the signals blocked.
    pthread_sigmask(SIG_BLOCK, &signals_, &before_);
    watcher_ = std::jthread([this](std::stop_token done) {
        // Woken now and then to see whether the run ended without being interrupted.
        const timespec wait{0, 100'000'000};
        while (!done.stop_requested())
            if (sigtimedwait(&signals_, nullptr, &wait) > 0) {
                stop_.request_stop();
                return;
            }
    });
}

TInterruptStop::~TInterruptStop() {
    watcher_.request_stop();
    watcher_.join();
    // Only after the join, when the watcher no longer waits for these signals.
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace dotforge::cli
