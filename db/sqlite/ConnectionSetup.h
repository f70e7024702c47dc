#pragma once

#include <dbe/ParamList.h>
#include <sqlite3.h>

namespace kavro::sqlite_server {

// Runs on every new connection of the engine's SQLite driver; does nothing unless the main
// database is a Kavro catalogue.
void setUpKavroConnection(sqlite3* db, const dbe::ParamList& params);

} // namespace kavro::sqlite_server
