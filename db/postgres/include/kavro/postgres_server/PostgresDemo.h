#pragma once

#include <DemoGenerator.h>
#include <dbe/ParamList.h>

namespace kavro::postgres_server {

// Installs the Kavro schemas into the database that `params` name (as the engine's PostgreSQL
// driver takes them; replacing an install of ours when `replace` is set) and fills them with the
// demo data of `options` through COPY, in one transaction, then refreshes the planner's
// statistics. A load that fails drops the schemas again, so no half-filled database is left.
// Throws dbe::DbError.
demo::DemoSummary loadDemo(const dbe::ParamList& params, const demo::DemoOptions& options,
                           bool replace, const demo::DemoGenerator::Progress& progress = {});

} // namespace kavro::postgres_server
