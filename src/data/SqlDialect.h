#pragma once

#include <QString>

namespace dbe {
class Database;
}

namespace data {

// The SQL dialect of the connection behind the library's alias. Statements that differ between
// the database servers keep their variants side by side where they are used.
enum class Dialect { Sqlite, Postgres };

Dialect dialectOf(dbe::Database& database);
Dialect currentDialect(); // of the component carrying the library's alias

struct DialectSql {
    QString sqlite;
    QString postgres;

    const QString& in(Dialect dialect) const {
        return dialect == Dialect::Postgres ? postgres : sqlite;
    }
};

inline const QString libraryAlias = QStringLiteral("Data_Base");

} // namespace data
