#pragma once

#include <DemoGenerator.h>

namespace dbe {
class HostConnection;
}

namespace kavro::postgres_server {

// Installs the Kavro schemas into the connection's database (replacing an install of ours when
// `replace` is set) and fills them with the demo data of `options`, then refreshes the planner's
// statistics. A load that fails drops the schemas again, so no half-filled database is left.
// Throws dbe::DbError.
demo::DemoSummary loadDemo(dbe::HostConnection& connection, const demo::DemoOptions& options,
                           bool replace, const demo::DemoGenerator::Progress& progress = {});

} // namespace kavro::postgres_server
