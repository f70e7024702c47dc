#include "data/SqlDialect.h"

#include "dbe/Database.h"
#include "dbe/Engine.h"

namespace data {

Dialect dialectOf(dbe::Database& database) {
    const QString driver =
        database.isConnected() ? database.connection()->driverName() : database.driverName();
    return driver.startsWith(QLatin1String("POSTGRES"), Qt::CaseInsensitive) ? Dialect::Postgres
                                                                             : Dialect::Sqlite;
}

Dialect currentDialect() {
    return dialectOf(dbe::Engine::instance().database(libraryAlias));
}

} // namespace data
