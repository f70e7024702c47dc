/*
 * Creates a randomly named database on a Postgres server, installs the schemas in it and drops it
 * with the owning object. Create and drop run over connections made from the conninfo alone,
 * because Postgres will not drop the database a session is connected to. Callers connect with the
 * parameters built here, which add the database name and, on request, a login role created on
 * demand.
 */
#include "PostgresTestDatabase.h"

#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "kavro/postgres_server/PostgresServer.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace kavro::test {
namespace {

const QString driver = QStringLiteral("POSTGRES");

} // namespace

PostgresTestDatabase::PostgresTestDatabase(QString conninfo)
    : conninfo_(std::move(conninfo))
    , name_(QStringLiteral("kavro_test_%1").arg(QRandomGenerator::global()->bounded(1000000000))) {
    dbe::HostConnection admin(driver, serverParams());
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name_));
    try {
        dbe::HostConnection c(driver, params());
        kavro::postgres_server::createSchemas(c);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the new database has to be dropped
        // here.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        throw;
    }
}

PostgresTestDatabase::~PostgresTestDatabase() {
    try {
        dbe::HostConnection admin(driver, serverParams());
        // FORCE ends sessions that are still open on the database; without it Postgres refuses the
        // drop.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (const dbe::DbError&) {
        // The throwaway server goes with its databases at the end of the run.
    }
}

dbe::ParamList PostgresTestDatabase::serverParams() const {
    return dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo_});
}

dbe::ParamList PostgresTestDatabase::params(const QString& userName) const {
    dbe::ParamList p = serverParams();
    p.append(QStringLiteral("DATABASE"), name_);
    if (userName.isEmpty())
        return p;

    const QString login = userName.toLower();
    // The login goes into the SQL text unquoted: Maria_1 passes as maria_1, while 1maria throws.
    if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]*$")).match(login).hasMatch())
        throw dbe::DbError(QStringLiteral("Not a plain login name: %1").arg(userName));
    dbe::HostConnection admin(driver, serverParams());
    // A role left by an earlier call raises duplicate_object, which is swallowed, and the role
    // stays as it is.
    admin.execute(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN IN ROLE %2;"
                                 " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;"
                                 " END $$")
                      .arg(login, QString::fromLatin1(kavro::postgres_server::applicationRole)));
    p.append(QStringLiteral("USER NAME"), login);
    return p;
}

} // namespace kavro::test
