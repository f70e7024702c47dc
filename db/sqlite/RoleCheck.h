#pragma once

#include "ServerFunctions.h"

#include <sqlite3.h>

namespace kavro::sqlite_server {

// The schema of the finance data: a session reads or writes it only after it enabled the
// application role with its password (kavro_set_role), as the server's grants demand.
inline constexpr const char* financeSchema = "kavro_fin";

// Makes every statement of the connection that touches the finance file fail to prepare, with
// "not authorized", while `state` has not enabled the application role: its tables under any
// spelling, its statistics, and the virtual tables that read raw pages. From here on the
// connection attaches and detaches nothing. The check runs when a statement is prepared, never
// per row, so it costs the report nothing. `state` must live as long as the connection (the
// server functions keep it).
void installRoleCheck(sqlite3* db, SessionState* state);

} // namespace kavro::sqlite_server
