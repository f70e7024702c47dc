#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace dbe {
class Database;
}

namespace runner {

// Turns SIGINT and SIGTERM into a cancel of the running database statement, so that the run
// ends through its normal error path (files closed, temporary files removed) instead of dying
// in the middle. Create it first thing in main(), before any other thread exists: it blocks the
// two signals for the whole process and waits for them on a thread of its own.
class SignalCancel {
public:
    SignalCancel();
    ~SignalCancel();
    SignalCancel(const SignalCancel&) = delete;
    SignalCancel& operator=(const SignalCancel&) = delete;

    // The component whose statements a signal cancels; null for none.
    void setTarget(dbe::Database* database);
    // The signal received, or 0.
    int received() const { return received_.load(); }

private:
    void waitForSignals();

    std::mutex targetMutex_;
    dbe::Database* target_ = nullptr;
    std::atomic<int> received_{0};
    std::atomic<bool> stopping_{false};
    std::thread waiter_;
};

} // namespace runner
