#include "SignalCancel.h"

#include "dbe/Database.h"

#include <chrono>
#include <csignal>
#include <pthread.h>

namespace runner {
namespace {

// SIGUSR2 only wakes the waiting thread when the runner ends.
sigset_t handledSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR2);
    return set;
}

} // namespace

SignalCancel::SignalCancel() {
    const sigset_t set = handledSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    waiter_ = std::thread([this] { waitForSignals(); });
}

SignalCancel::~SignalCancel() {
    stopping_.store(true);
    pthread_kill(waiter_.native_handle(), SIGUSR2);
    waiter_.join();
}

void SignalCancel::setTarget(dbe::Database* database) {
    const std::lock_guard lock(targetMutex_);
    target_ = database;
}

void SignalCancel::waitForSignals() {
    const sigset_t set = handledSignals();
    int signal = 0;
    while (!stopping_.load()) {
        if (sigwait(&set, &signal) != 0 || signal == SIGUSR2)
            continue;
        received_.store(signal);
        break;
    }
    // A signal that comes between two statements finds nothing to cancel; the next statement
    // is cancelled instead, until the run has ended.
    while (!stopping_.load()) {
        {
            const std::lock_guard lock(targetMutex_);
            if (target_)
                target_->cancel();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace runner
