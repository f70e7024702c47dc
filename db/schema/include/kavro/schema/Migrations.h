#pragma once

// Versioned changes of the Kavro server objects after their first install. Each migration is a
// script per database server that can run again without harm; the versions applied are recorded
// in the database itself (kavro_migracao), so an install of any earlier build is brought up to
// date by applying the ones it lacks. A database without the record has none applied: all of
// them run, and since every one first removes what it replaces, a database that already had
// some of their objects ends up the same as a new one.

#include <QList>
#include <QString>

namespace dbe {
class Database;
}

namespace kavro::schema {

struct Migration {
    int version;
    QString name;

    friend bool operator==(const Migration&, const Migration&) = default;
};

// Every migration this build knows for the connection's driver, in version order.
QList<Migration> knownMigrations(dbe::Database& database);
// The migrations recorded in the database, in version order; empty when none is recorded.
QList<Migration> appliedMigrations(dbe::Database& database);
// The known migrations not recorded yet, in version order.
QList<Migration> pendingMigrations(dbe::Database& database);
// Applies the pending migrations in version order, each in a transaction of its own with its
// record, and returns how many ran. On SQLite the session must have enabled the application
// role. Throws dbe::DbError; the migrations applied before the failing one stay applied.
int upgrade(dbe::Database& database);

} // namespace kavro::schema
