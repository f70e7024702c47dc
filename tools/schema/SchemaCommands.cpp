/*
 * Carries out the install, upgrade and status commands against one Target and tells progress line
 * by line through the caller's Report. Upgrade and status work through a Session from the start,
 * while install creates the server objects first and then opens a Session to read back which
 * migrations were recorded. Failures leave as exceptions, so a normal return means the command ran
 * to its end.
 */
#include "SchemaCommands.h"

#include <QStringList>
#include <base/MessageLanguage.h>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <kavro/postgres_server/PostgresServer.h>
#include <kavro/schema/Migrations.h>
#include <kavro/sqlite_server/SqliteServer.h>

namespace schema_tool {

namespace {

// Gives the count followed by each version and name: versions 7 and 12 named a and b become "2
// (007 a, 012 b)". Versions are padded to three digits, and longer ones are printed whole. An
// empty list gives the localized word for none, without a count.
QString listed(const QList<kavro::schema::Migration>& migrations) {
    if (migrations.isEmpty())
        return base::localized("nenhuma", "ninguna", "none");
    QStringList names;
    for (const kavro::schema::Migration& m : migrations)
        names << QStringLiteral("%1 %2").arg(m.version, 3, 10, QLatin1Char('0')).arg(m.name);
    return QStringLiteral("%1 (%2)").arg(migrations.size()).arg(names.join(QStringLiteral(", ")));
}

} // namespace

void install(const Target& target, bool replace, const QString& rolePassword,
             const Report& report) {
    report(base::localized("instalando os objetos Kavro em %1",
                           "instalando los objetos Kavro en %1",
                           "installing the Kavro objects in %1")
               .arg(target.displayName()));
    if (target.isPostgres()) {
        // The owner's connection lives only in this branch, so it is gone before the Session below
        // opens its own.
        dbe::HostConnection owner(
            QStringLiteral("POSTGRES"),
            dbe::ParamList({QStringLiteral("CONNINFO=") + target.pgConninfo}));
        kavro::postgres_server::CreateOptions options;
        options.replace = replace;
        kavro::postgres_server::createSchemas(owner, options);
    } else {
        kavro::sqlite_server::CreateOptions options;
        options.rolePassword = rolePassword;
        options.replace = replace;
        kavro::sqlite_server::createDatabase(target.sqliteFolder, options);
    }
    // Opened only after creation, because the Session constructor throws for an embedded folder
    // without a main file. There it enables the role with the password cli::findRolePassword()
    // finds, not with `rolePassword`, so the caller has to pass that same password.
    Session session(target);
    report(base::localized("instalado, com as migrações %1", "instalado, con las migraciones %1",
                           "installed, with the migrations %1")
               .arg(listed(kavro::schema::appliedMigrations(session.database()))));
}

int upgrade(const Target& target, const Report& report) {
    Session session(target);
    // Only PostgreSQL can fail here; a missing embedded database has already thrown in the Session
    // constructor.
    if (!session.isInstalled())
        throw dbe::DbError(base::localized("%1 não tem os objetos Kavro; use kavro-db install",
                                           "%1 no tiene los objetos Kavro; use kavro-db install",
                                           "%1 has no Kavro objects; use kavro-db install")
                               .arg(target.displayName()));
    // Read before the upgrade and used only for the message; the result comes from the count
    // upgrade itself gives.
    const QList<kavro::schema::Migration> pending =
        kavro::schema::pendingMigrations(session.database());
    report(base::localized("%1: migrações pendentes: %2", "%1: migraciones pendientes: %2",
                           "%1: pending migrations: %2")
               .arg(target.displayName(), listed(pending)));
    const int applied = kavro::schema::upgrade(session.database());
    report(base::localized("%1 migrações aplicadas", "%1 migraciones aplicadas",
                           "%1 migrations applied")
               .arg(applied));
    return applied;
}

int status(const Target& target, const Report& report) {
    Session session(target);
    report(base::localized("banco: %1", "base: %1", "database: %1").arg(target.displayName()));
    if (!session.isInstalled()) {
        report(base::localized("objetos Kavro: não instalados", "objetos Kavro: no instalados",
                               "Kavro objects: not installed"));
        // Negative, so that it can't be taken for 0, which means installed with nothing pending.
        return -1;
    }
    const QList<kavro::schema::Migration> applied =
        kavro::schema::appliedMigrations(session.database());
    const QList<kavro::schema::Migration> pending =
        kavro::schema::pendingMigrations(session.database());
    report(base::localized("objetos Kavro: instalados", "objetos Kavro: instalados",
                           "Kavro objects: installed"));
    // last() needs a non-empty list, hence the test, and it gives the current version only while
    // appliedMigrations returns its entries in ascending order. Version 12 shows as "012".
    report(
        base::localized("versão: %1", "versión: %1", "version: %1")
            .arg(applied.isEmpty()
                     ? base::localized("sem migrações", "sin migraciones", "no migrations")
                     : QStringLiteral("%1").arg(applied.last().version, 3, 10, QLatin1Char('0'))));
    report(base::localized("migrações aplicadas: %1", "migraciones aplicadas: %1",
                           "migrations applied: %1")
               .arg(listed(applied)));
    report(base::localized("migrações pendentes: %1", "migraciones pendientes: %1",
                           "pending migrations: %1")
               .arg(listed(pending)));
    return int(pending.size());
}

} // namespace schema_tool
