/*
 * Compares the migrations this build knows with those recorded in the database and runs the ones
 * that are lacking. upgrade takes the pending list, walks the scripts in version order and passes
 * each wanted one to apply, which runs the script and writes its record in one transaction.
 * Because script and record commit together, a run that stops halfway can be started again and
 * goes on from the first version not recorded. The reading functions change nothing, so they also
 * work on a database that has no record table yet.
 */
#include "kavro/schema/Migrations.h"

#include "kavro/schema/MigrationScripts.h"

#include <QVariant>
#include <algorithm>
#include <dbe/Database.h>
#include <dbe/DbError.h>
#include <dbe/Driver.h>
#include <sqlite3.h>
#include <vector>

namespace kavro::schema {
namespace {

// The arguments are positional: the first one fills placeholder 1.
dbe::ResultSet run(dbe::Connection& connection, const QString& sql,
                   const std::vector<QVariant>& arguments = {}) {
    return connection.prepare(sql, int(arguments.size()))->execute(arguments);
}

// The engine's SQLite driver prepares every statement of a text before it runs the first, so a
// script whose statements use what the earlier ones make runs one statement at a time; a
// statement ends at the semicolon that completes it (a trigger's body holds several).
void runScript(dbe::Connection& connection, const QString& sql) {
    // For other drivers the whole script goes out as one text.
    if (connection.driverName() != QLatin1String("SQLITE")) {
        run(connection, sql);
        return;
    }
    const QByteArray text = sql.toUtf8();
    qsizetype start = 0;
    // Tries each semicolon as a possible end. In "CREATE TRIGGER ... BEGIN DELETE ...; DELETE ...;
    // END;" the first two leave sqlite3_complete unsatisfied, so `start` stays put and the text
    // grows until the third. Semicolons inside quotes or comments are passed over the same way.
    // Searching bytes works because UTF-8 does not use the byte of ';' inside a longer character.
    for (qsizetype at = text.indexOf(';'); at >= 0; at = text.indexOf(';', at + 1)) {
        const QByteArray statement = text.mid(start, at + 1 - start);
        if (!sqlite3_complete(statement.constData()))
            continue;
        run(connection, QString::fromUtf8(statement));
        start = at + 1;
    }
    // A last statement without a semicolon still runs; blank space after the last one is dropped.
    if (!text.mid(start).trimmed().isEmpty())
        run(connection, QString::fromUtf8(text.mid(start)));
}

// Asks the server's catalogue, since selecting from a missing kavro_migracao would fail instead of
// giving no rows.
bool hasRecord(dbe::Connection& connection) {
    const bool sqlite = connection.driverName() == QLatin1String("SQLITE");
    const dbe::ResultSet found =
        run(connection, sqlite ? QStringLiteral("SELECT count(*) FROM main.sqlite_master"
                                                " WHERE type = 'table' AND name = 'kavro_migracao'")
                               : QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c"
                                                " JOIN pg_catalog.pg_namespace n"
                                                "   ON n.oid = c.relnamespace"
                                                " WHERE n.nspname = 'kavro'"
                                                "   AND c.relname = 'kavro_migracao'"));
    return found.value(0, 0).toLongLong() > 0;
}

QList<Migration> applied(dbe::Connection& connection) {
    QList<Migration> migrations;
    if (!hasRecord(connection))
        return migrations;
    const dbe::ResultSet rows = run(connection, recordSelectSql(connection.driverName()));
    for (int row = 0; row < rows.rowCount(); ++row)
        migrations.append({rows.value(row, 0).toInt(), rows.value(row, 1).toString()});
    return migrations;
}

// Must be called with no transaction open, as it begins and ends its own.
void apply(dbe::Connection& connection, const MigrationScript& script) {
    const QString driver = connection.driverName();
    connection.beginTransaction();
    try {
        // Made inside the transaction, so a first migration that fails does not leave an empty
        // record table behind.
        run(connection, recordTableSql(driver));
        runScript(connection, script.sql);
        // The record statement has named parameters, while this connection binds by position. Each
        // name is replaced by the driver's own placeholder, and the numbers 1 and 2 must match the
        // order of the arguments below.
        const QString record = recordInsertSql(driver)
                                   .replace(QLatin1String(":versao"), connection.placeholder(1))
                                   .replace(QLatin1String(":nome"), connection.placeholder(2));
        run(connection, record, {script.version, script.name});
        connection.commit();
    } catch (const dbe::DbError& error) {
        try {
            connection.rollback();
        } catch (const dbe::DbError&) {
            // A lost connection took the transaction with it.
        }
        // The name and the server's message are filled in by one call, so a "%1" inside either of
        // them is not taken for a marker. The native code is passed on for callers that look at
        // it.
        throw dbe::DbError(QStringLiteral("A migração %1 (%2) do esquema Kavro falhou: %3")
                               .arg(script.version)
                               .arg(script.name, error.message()),
                           error.nativeCode());
    }
}

} // namespace

QList<Migration> knownMigrations(dbe::Database& database) {
    QList<Migration> migrations;
    for (const MigrationScript& script : migrationScripts(database.connection()->driverName()))
        migrations.append({script.version, script.name});
    return migrations;
}

QList<Migration> appliedMigrations(dbe::Database& database) {
    return applied(*database.connection());
}

// Matches by version alone; a different name under a recorded version does not make it pending.
// With 1 and 2 recorded, the result is 3 and 4.
QList<Migration> pendingMigrations(dbe::Database& database) {
    const QList<Migration> done = appliedMigrations(database);
    QList<Migration> pending;
    for (const Migration& migration : knownMigrations(database)) {
        const bool recorded = std::any_of(done.begin(), done.end(), [&](const Migration& m) {
            return m.version == migration.version;
        });
        if (!recorded)
            pending.append(migration);
    }
    return pending;
}

// The pending list is taken once, before anything runs. A failure in apply leaves through the
// exception, so the count is returned when all of them succeeded.
int upgrade(dbe::Database& database) {
    const std::shared_ptr<dbe::Connection> connection = database.connection();
    const QList<Migration> pending = pendingMigrations(database);
    const QList<MigrationScript> scripts = migrationScripts(connection->driverName());
    int count = 0;
    for (const MigrationScript& script : scripts) {
        const bool wanted = std::any_of(pending.begin(), pending.end(), [&](const Migration& m) {
            return m.version == script.version;
        });
        if (!wanted)
            continue;
        apply(*connection, script);
        ++count;
    }
    return count;
}

} // namespace kavro::schema
