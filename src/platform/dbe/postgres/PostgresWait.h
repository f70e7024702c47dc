#pragma once

#include <chrono>
#include <libpq-fe.h>

namespace dbe::postgres {

using WaitClock = std::chrono::steady_clock;

enum class WaitOutcome {
    Ready,    // a whole result can be read without blocking
    Deadline, // the deadline passed first
    Broken,   // the connection failed while reading
};

// Reads what the server sent until a result is complete, never past `deadline`. libpq's own
// reads block for as long as the server is silent; this waits on the socket instead, so that a
// server that stopped answering cannot hold the caller.
WaitOutcome waitForResult(PGconn* conn, WaitClock::time_point deadline);

} // namespace dbe::postgres
