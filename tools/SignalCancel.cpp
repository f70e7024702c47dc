#include "SignalCancel.h"

#include "dbe/Driver.h"

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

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

void waitForSignals(const std::shared_ptr<SignalCancel::State>& state) {
    const sigset_t set = handledSignals();
    int signal = 0;
    while (!state->stopping.load()) {
        if (sigwait(&set, &signal) != 0 || signal == SIGUSR2)
            continue;
        state->received.store(signal);
        break;
    }
    // A signal that comes between two statements finds nothing to cancel; the next statement
    // is cancelled instead, until the run has ended. The request goes out without holding the
    // lock: on a silent network it may take long, and the runner must not wait for it.
    while (!state->stopping.load()) {
        std::shared_ptr<dbe::Connection> target;
        {
            const std::lock_guard lock(state->targetMutex);
            target = state->target;
        }
        if (target)
            target->cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

SignalCancel::SignalCancel()
    : state_(std::make_shared<State>()) {
    const sigset_t set = handledSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([state = state_] { waitForSignals(state); }).detach();
}

SignalCancel::~SignalCancel() {
    setTarget(nullptr);
    state_->stopping.store(true);
    // The thread ends on its own once woken; it owns what it still uses, and the process may
    // exit before it is done. The wake-up goes to the process: every thread blocks SIGUSR2, so
    // only the waiter takes it, and once the waiter is gone it stays pending and harmless.
    kill(getpid(), SIGUSR2);
}

void SignalCancel::setTarget(std::shared_ptr<dbe::Connection> connection) {
    const std::lock_guard lock(state_->targetMutex);
    state_->target = std::move(connection);
}

int SignalCancel::received() const {
    return state_->received.load();
}

} // namespace runner
