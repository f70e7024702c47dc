#pragma once

#include "session/SessionSetup.h"

#include <QString>

namespace dbe {
class Database;
}

namespace data {

// The SQL dialect of the connection behind the library's alias: one per database server whose
// sessions the suite prepares. Statements that differ between the servers keep their variants
// side by side where they are used.
using Dialect = session::Server;

// Both throw dbe::DbError for a driver of any other server, rather than hand it the text of one.
Dialect dialectOf(dbe::Database& database);
Dialect currentDialect(); // of the component carrying the library's alias

struct DialectSql {
    QString sqlite;
    QString postgres;

    // Throws dbe::DbError for a dialect that is neither of the two.
    const QString& in(Dialect dialect) const;
};

inline const QString libraryAlias = QStringLiteral("Data_Base");

} // namespace data
