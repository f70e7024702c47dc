#pragma once

#include "RunnerOptions.h"

#include <dbe/HostConnection.h>
#include <memory>

namespace runner {

// The session the runner reports in, prepared as the suite's main program prepares its own: the
// command line's database and user, the role's password from the environment or the user's own
// file (never the command line), the session company (1 when not given, as for the host).
std::unique_ptr<dbe::HostConnection> openRunnerSession(const RunnerOptions& options);

} // namespace runner
