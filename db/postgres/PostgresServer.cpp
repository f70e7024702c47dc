/*
 * Installs the four Kavro schemas into one PostgreSQL database and tells whether a database
 * already holds them. createSchemas first looks for schemas of those names and goes on over
 * existing ones when replacement was asked for and hasKavroSchemas finds the marker. The drop, the
 * DDL scripts, the migrations and the marker row then share one transaction. The marker is the
 * 'versao' row of kavro.kavro_catalogo, written as the last step, so the writing and the checking
 * side must agree on that table and key.
 */
#include "kavro/postgres_server/PostgresServer.h"

#include "kavro/schema/MigrationScripts.h"

#include <QDateTime>
#include <QFile>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>

namespace kavro::postgres_server {
namespace {

// In the order they depend on each other.
constexpr const char* scripts[] = {"sessao",    "kavro_ger", "kavro_fis",
                                   "kavro_fin", "kavro",     "privilegios"};
// Stored as the value of 'versao'. hasKavroSchemas checks that the row exists and does not compare
// the value.
constexpr const char* schemaVersion = "1";

QString ddlScript(const char* name) {
    QFile file(QStringLiteral(":/kavro/postgres/sql/%1.sql").arg(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        throw dbe::DbError(QStringLiteral("DDL script %1 is missing from the library")
                               .arg(QString::fromLatin1(name)));
    return QString::fromUtf8(file.readAll());
}

// Goes by name, whoever made the schema: one match out of the four is enough.
bool anySchemaExists(dbe::HostConnection& connection) {
    const dbe::ResultSet rows = connection.execute(
        QStringLiteral("SELECT count(*) FROM pg_namespace"
                       " WHERE nspname IN ('kavro', 'kavro_fis', 'kavro_fin', 'kavro_ger')"));
    return rows.value(0, 0).toLongLong() > 0;
}

} // namespace

// Takes two queries because selecting from a missing table is an error: to_regclass gives NULL
// instead, and the row is looked up once the table is known to exist.
bool hasKavroSchemas(dbe::HostConnection& connection) {
    const dbe::ResultSet marker = connection.execute(
        QStringLiteral("SELECT to_regclass('kavro.kavro_catalogo') IS NOT NULL"));
    if (marker.value(0, 0).toLongLong() == 0)
        return false;
    const dbe::ResultSet version = connection.execute(
        QStringLiteral("SELECT count(*) FROM kavro.kavro_catalogo WHERE chave = 'versao'"));
    return version.value(0, 0).toLongLong() > 0;
}

void createSchemas(dbe::HostConnection& connection, const CreateOptions& options) {
    const bool exists = anySchemaExists(connection);
    if (exists && !options.replace)
        throw dbe::DbError(QStringLiteral("O banco de dados já contém os esquemas Kavro."));
    // Checked before the transaction starts, so nothing is touched. A database holding just a
    // kavro_fis of other origin, for example, has a matching name but no marker and ends here even
    // with `replace` set.
    if (exists && !hasKavroSchemas(connection))
        throw dbe::DbError(QStringLiteral("Os esquemas kavro, kavro_fis, kavro_fin ou kavro_ger "
                                          "deste banco não são de uma instalação Kavro; nada "
                                          "foi apagado."));

    // PostgreSQL rolls DDL back too, so when a later script fails the schemas dropped here are
    // back as they were.
    connection.beginTransaction();
    try {
        if (exists)
            connection.execute(QStringLiteral(
                "DROP SCHEMA IF EXISTS kavro, kavro_fis, kavro_fin, kavro_ger CASCADE"));
        for (const char* script : scripts)
            connection.execute(ddlScript(script));
        // A new database gets every schema migration on top of its tables, recorded as applied.
        const QString driver = QStringLiteral("POSTGRES");
        // The record table lives in the schema kavro, so it has to come after the scripts above.
        connection.execute(schema::recordTableSql(driver));
        for (const schema::MigrationScript& migration : schema::migrationScripts(driver)) {
            connection.execute(migration.sql);
            connection.execute(schema::recordInsertSql(driver),
                               {{QStringLiteral("versao"), migration.version},
                                {QStringLiteral("nome"), migration.name}});
        }
        connection.execute(
            QStringLiteral("INSERT INTO kavro.kavro_catalogo (chave, valor)"
                           " VALUES ('versao', :versao), ('criado_em', :criado_em)"),
            {{QStringLiteral("versao"), QString::fromLatin1(schemaVersion)},
             {QStringLiteral("criado_em"), QDateTime::currentDateTime().toString(Qt::ISODate)}});
        connection.commit();
    } catch (...) {
        try {
            connection.rollback();
        } catch (const dbe::DbError&) {
            // A lost connection took the transaction with it.
        }
        throw;
    }
}

} // namespace kavro::postgres_server
