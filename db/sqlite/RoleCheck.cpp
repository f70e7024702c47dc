#include "RoleCheck.h"

#include "kavro/sqlite_server/SqliteServer.h"

#include <cstring>
#include <strings.h>

namespace kavro::sqlite_server {
namespace {

bool isFinanceDatabase(const SessionState& state, const char* schema) {
    if (!schema)
        return false;
    for (const QByteArray& name : state.financeSchemas) {
        if (strcasecmp(name.constData(), schema) == 0)
            return true;
    }
    return false;
}

// What says which tables and columns exist stays readable, as a server's catalogue is; the
// planner's statistics are data about the rows and are not part of it.
bool isCatalogue(const char* table) {
    return table &&
           (strcasecmp(table, "sqlite_schema") == 0 || strcasecmp(table, "sqlite_master") == 0 ||
            strcasecmp(table, "sqlite_temp_schema") == 0 ||
            strcasecmp(table, "sqlite_temp_master") == 0);
}

// Virtual tables that read any attached file's pages by the file's name as an argument, which
// the authorizer never sees: they count as reading the finance file.
bool readsRawPages(const char* table) {
    return table && (strcasecmp(table, "dbstat") == 0 || strcasecmp(table, "sqlite_dbpage") == 0);
}

int authorize(void* userData, int action, const char* table, const char* /*detail*/,
              const char* schema, const char* /*trigger*/) {
    const auto* state = static_cast<const SessionState*>(userData);
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        // Another name for a file of the suite would pass any check by name, and detaching one
        // of its schemas would break the session: the suite attaches its schemas itself,
        // before this check is installed.
        return SQLITE_DENY;
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        break;
    default:
        return SQLITE_OK;
    }
    const bool guarded = (isFinanceDatabase(*state, schema) && !isCatalogue(table)) ||
                         (action == SQLITE_READ && readsRawPages(table));
    if (!guarded)
        return SQLITE_OK;
    return state->enabledRoles.contains(QLatin1String(applicationRole)) ? SQLITE_OK : SQLITE_DENY;
}

// Every name under which the connection reaches the finance file. SQLite gives the authorizer
// the name of the database it resolved the table in, however the statement spelled it.
QByteArrayList financeSchemasOf(sqlite3* db) {
    QByteArrayList names;
    const char* financeFile = sqlite3_db_filename(db, financeSchema);
    if (!financeFile || !*financeFile)
        return {QByteArray(financeSchema)};
    for (int i = 0;; ++i) {
        const char* name = sqlite3_db_name(db, i);
        if (!name)
            break;
        const char* file = sqlite3_db_filename(db, name);
        if (file && std::strcmp(file, financeFile) == 0)
            names.append(QByteArray(name));
    }
    return names;
}

} // namespace

void installRoleCheck(sqlite3* db, SessionState* state) {
    state->financeSchemas = financeSchemasOf(db);
    sqlite3_set_authorizer(db, authorize, state);
}

} // namespace kavro::sqlite_server
