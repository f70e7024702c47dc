#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace dbe {
class Connection;
}

namespace runner {

// Turns SIGINT and SIGTERM into a cancel of the running database statement, so that the run
// ends through its normal error path (files closed, temporary files removed) instead of dying
// in the middle. A server that leaves the cancel unanswered loses the connection after a few
// seconds (the driver's bound), so a signal always ends the run. Create it first thing in
// main(), before any other thread exists: it blocks the two signals for the whole process and
// waits for them on a thread of its own.
class SignalCancel {
public:
    SignalCancel();
    ~SignalCancel();
    SignalCancel(const SignalCancel&) = delete;
    SignalCancel& operator=(const SignalCancel&) = delete;

    // The connection whose statements a signal cancels; null for none.
    void setTarget(std::shared_ptr<dbe::Connection> connection);
    // The signal received, or 0.
    int received() const;

    // What the waiting thread shares with the runner; the thread keeps it alive, so that a
    // cancel request still on its way never holds up the runner's end.
    struct State {
        std::mutex targetMutex;
        std::shared_ptr<dbe::Connection> target;
        std::atomic<int> received{0};
        std::atomic<bool> stopping{false};
    };

private:
    std::shared_ptr<State> state_;
};

} // namespace runner
