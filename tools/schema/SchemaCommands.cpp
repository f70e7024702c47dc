#include "SchemaCommands.h"

#include <QStringList>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <kavro/postgres_server/PostgresServer.h>
#include <kavro/schema/Migrations.h>
#include <kavro/sqlite_server/SqliteServer.h>

namespace schema_tool {

namespace {

QString listed(const QList<kavro::schema::Migration>& migrations) {
    if (migrations.isEmpty())
        return QStringLiteral("nenhuma");
    QStringList names;
    for (const kavro::schema::Migration& m : migrations)
        names << QStringLiteral("%1 %2").arg(m.version, 3, 10, QLatin1Char('0')).arg(m.name);
    return QStringLiteral("%1 (%2)").arg(migrations.size()).arg(names.join(QStringLiteral(", ")));
}

} // namespace

void install(const Target& target, bool replace, const QString& rolePassword,
             const Report& report) {
    report(QStringLiteral("instalando os objetos Kavro em %1").arg(target.displayName()));
    if (target.isPostgres()) {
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
    Session session(target);
    report(QStringLiteral("instalado, com as migrações %1")
               .arg(listed(kavro::schema::appliedMigrations(session.database()))));
}

int upgrade(const Target& target, const Report& report) {
    Session session(target);
    if (!session.isInstalled())
        throw dbe::DbError(QStringLiteral("%1 não tem os objetos Kavro; use kavro-db install")
                               .arg(target.displayName()));
    const QList<kavro::schema::Migration> pending =
        kavro::schema::pendingMigrations(session.database());
    report(
        QStringLiteral("%1: migrações pendentes: %2").arg(target.displayName(), listed(pending)));
    const int applied = kavro::schema::upgrade(session.database());
    report(QStringLiteral("%1 migrações aplicadas").arg(applied));
    return applied;
}

int status(const Target& target, const Report& report) {
    Session session(target);
    report(QStringLiteral("banco: %1").arg(target.displayName()));
    if (!session.isInstalled()) {
        report(QStringLiteral("objetos Kavro: não instalados"));
        return -1;
    }
    const QList<kavro::schema::Migration> applied =
        kavro::schema::appliedMigrations(session.database());
    const QList<kavro::schema::Migration> pending =
        kavro::schema::pendingMigrations(session.database());
    report(QStringLiteral("objetos Kavro: instalados"));
    report(QStringLiteral("versão: %1")
               .arg(applied.isEmpty() ? QStringLiteral("sem migrações")
                                      : QStringLiteral("%1").arg(applied.last().version, 3, 10,
                                                                 QLatin1Char('0'))));
    report(QStringLiteral("migrações aplicadas: %1").arg(listed(applied)));
    report(QStringLiteral("migrações pendentes: %1").arg(listed(pending)));
    return int(pending.size());
}

} // namespace schema_tool
