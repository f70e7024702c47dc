/*
 * Holds the list of known schema migrations and hands out, for a given driver, their SQL text and
 * the statements that keep the kavro_migracao record. Nothing here touches a database: callers run
 * the returned text on their own connection. Every function depends on folderOf, directly or
 * through isSqlite, so a driver other than the two it knows is refused in one place.
 */
#include "kavro/schema/MigrationScripts.h"

#include <QFile>
#include <dbe/DbError.h>

namespace kavro::schema {
namespace {

// Version and name together form the script's file name, so changing either means renaming the
// script in both folders. The version is also the primary key of the record table and must stay
// unique.
struct Known {
    int version;
    const char* name;
};

// In version order; a migration's script is sql/<driver>/<version>_<name>.sql in both folders.
constexpr Known known[] = {
    {1, "resumo_fluxo_caixa_dia"},
    {2, "saldo_diario_por_dia"},
    {3, "gatilhos_sql_fixo"},
    {4, "saldo_diario_pelas_marcas"},
};

QString folderOf(const QString& driverName) {
    if (driverName == QLatin1String("SQLITE"))
        return QStringLiteral("sqlite");
    if (driverName == QLatin1String("POSTGRES"))
        return QStringLiteral("postgres");
    throw dbe::DbError(
        QStringLiteral("Não há migrações do esquema Kavro para o driver %1.").arg(driverName));
}

// The version is padded to three digits: version 1 for SQLite is read from
// :/kavro/schema/sql/sqlite/001_resumo_fluxo_caixa_dia.sql.
QString readScript(const QString& folder, const Known& migration) {
    const QString path = QStringLiteral(":/kavro/schema/sql/%1/%2_%3.sql")
                             .arg(folder)
                             .arg(migration.version, 3, 10, QLatin1Char('0'))
                             .arg(QString::fromLatin1(migration.name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw dbe::DbError(
            QStringLiteral("Migration script %1 is missing from the library").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Goes through folderOf rather than comparing the name itself, so an unknown driver throws instead
// of getting the PostgreSQL statements.
bool isSqlite(const QString& driverName) {
    return folderOf(driverName) == QLatin1String("sqlite");
}

} // namespace

// Reads all the scripts up front, so one missing file throws before the caller has run any of
// them.
QList<MigrationScript> migrationScripts(const QString& driverName) {
    const QString folder = folderOf(driverName);
    QList<MigrationScript> scripts;
    for (const Known& migration : known)
        scripts.append({migration.version, QString::fromLatin1(migration.name),
                        readScript(folder, migration)});
    return scripts;
}

QString recordTableSql(const QString& driverName) {
    return isSqlite(driverName)
               ? QStringLiteral("CREATE TABLE IF NOT EXISTS main.kavro_migracao (\n"
                                "    versao     INTEGER NOT NULL PRIMARY KEY,\n"
                                "    nome       TEXT    NOT NULL,\n"
                                "    aplicada_em TEXT   NOT NULL\n"
                                ")")
               : QStringLiteral("CREATE TABLE IF NOT EXISTS kavro.kavro_migracao (\n"
                                "    versao      integer     NOT NULL PRIMARY KEY,\n"
                                "    nome        text        NOT NULL,\n"
                                "    aplicada_em timestamptz NOT NULL DEFAULT now()\n"
                                ")");
}

// Both forms overwrite the row of a version already recorded, so running a migration again
// refreshes its name and time instead of failing on the primary key.
QString recordInsertSql(const QString& driverName) {
    return isSqlite(driverName)
               ? QStringLiteral("INSERT OR REPLACE INTO main.kavro_migracao"
                                " (versao, nome, aplicada_em)"
                                " VALUES (:versao, :nome, datetime('now'))")
               : QStringLiteral("INSERT INTO kavro.kavro_migracao (versao, nome)"
                                " VALUES (:versao, :nome)"
                                " ON CONFLICT (versao) DO UPDATE SET nome = EXCLUDED.nome,"
                                " aplicada_em = now()");
}

QString recordSelectSql(const QString& driverName) {
    return isSqlite(driverName)
               ? QStringLiteral("SELECT versao, nome FROM main.kavro_migracao ORDER BY versao")
               : QStringLiteral("SELECT versao, nome FROM kavro.kavro_migracao ORDER BY versao");
}

} // namespace kavro::schema
