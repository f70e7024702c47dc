/*
 * Waits in rounds: asks libpq whether the result is still incomplete, sleeps in poll() on the
 * socket, lets libpq take in what arrived and asks again.
 */
#include "PostgresWait.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace dbe::postgres {

WaitOutcome waitForResult(PGconn* conn, WaitClock::time_point deadline) {
    while (PQisBusy(conn)) {
        // Rounded up, so that 0.4 ms left still waits 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - WaitClock::now());
        if (left.count() <= 0)
            return WaitOutcome::Deadline;
        pollfd socket{PQsocket(conn), POLLIN, 0};
        if (socket.fd < 0)
            return WaitOutcome::Broken;
        // The cap of 60000 ms keeps the value within an int; a longer wait takes further rounds.
        const int ready =
            ::poll(&socket, 1, int(std::min<std::chrono::milliseconds::rep>(left.count(), 60000)));
        // A signal is no failure: the next round works out the time left again.
        if (ready < 0 && errno != EINTR)
            return WaitOutcome::Broken;
        if (ready > 0 && !PQconsumeInput(conn))
            return WaitOutcome::Broken;
    }
    return WaitOutcome::Ready;
}

} // namespace dbe::postgres
