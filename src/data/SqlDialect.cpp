/*
 * Picks the SQL text that fits the connected server: the driver's name gives the dialect, and the
 * dialect selects one of the two texts in a DialectSql.
 */
#include "data/SqlDialect.h"

#include "base/MessageLanguage.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Engine.h"

namespace data {

Dialect dialectOf(dbe::Database& database) {
    // An open connection is asked first, since an adopted one may use another driver than the
    // component was set up with.
    return session::serverOfDriver(database.isConnected() ? database.connection()->driverName()
                                                          : database.driverName());
}

Dialect currentDialect() {
    return dialectOf(dbe::Engine::instance().database(libraryAlias));
}

// The result refers to a member, so it is valid only as long as this DialectSql is.
const QString& DialectSql::in(Dialect dialect) const {
    switch (dialect) {
    case Dialect::Sqlite:
        return sqlite;
    case Dialect::Postgres:
        return postgres;
    }
    throw dbe::DbError(base::localized("Este comando não tem texto para o servidor de banco de "
                                       "dados em uso (%1): só para SQLite e PostgreSQL.",
                                       "Este comando no tiene texto para el servidor de base de "
                                       "datos en uso (%1): solo para SQLite y PostgreSQL.",
                                       "This statement has no text for the database server in "
                                       "use (%1): only for SQLite and PostgreSQL.")
                           .arg(int(dialect)));
}

} // namespace data
