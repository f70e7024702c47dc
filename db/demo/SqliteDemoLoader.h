#pragma once

#include "DemoGenerator.h"

#include <QString>

namespace kavro::demo {

// Builds a complete Kavro SQLite database with demo data in a hidden folder inside `folder` and
// then swaps it in, so that a failed run leaves the database that was there untouched. Throws
// dbe::DbError.
DemoSummary loadSqliteDemo(const QString& folder, const DemoOptions& options,
                           const QString& rolePassword,
                           const DemoGenerator::Progress& progress = {});

} // namespace kavro::demo
