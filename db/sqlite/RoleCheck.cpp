#include "RoleCheck.h"

#include "kavro/sqlite_server/SqliteServer.h"

#include <cstring>

namespace kavro::sqlite_server {
namespace {

int authorize(void* userData, int action, const char* table, const char* /*detail*/,
              const char* schema, const char* /*trigger*/) {
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        break;
    default:
        return SQLITE_OK;
    }
    if (!schema || std::strcmp(schema, financeSchema) != 0)
        return SQLITE_OK;
    // The catalogue (which tables and columns exist) stays readable, as a server's is.
    if (table && std::strncmp(table, "sqlite_", 7) == 0)
        return SQLITE_OK;
    const auto* state = static_cast<const SessionState*>(userData);
    return state->enabledRoles.contains(QLatin1String(applicationRole)) ? SQLITE_OK : SQLITE_DENY;
}

} // namespace

void installRoleCheck(sqlite3* db, const SessionState* state) {
    sqlite3_set_authorizer(db, authorize, const_cast<SessionState*>(state));
}

} // namespace kavro::sqlite_server
