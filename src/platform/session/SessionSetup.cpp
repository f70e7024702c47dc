/*
 * Prepares a database session by running a few statements whose text depends on the server. The
 * core functions take a Server and a StatementRunner, so they need no connection; the overloads at
 * the end derive both from a HostConnection and delegate. Role failures surface as RoleRefused,
 * while errors from the other statements pass through as thrown.
 */
#include "session/SessionSetup.h"

#include "base/MessageLanguage.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"

namespace session {

Server serverOfDriver(const QString& driverName) {
    // Only the start of the name counts, in either case: "sqlite3" is taken as Sqlite.
    if (driverName.startsWith(QLatin1String("SQLITE"), Qt::CaseInsensitive))
        return Server::Sqlite;
    if (driverName.startsWith(QLatin1String("POSTGRES"), Qt::CaseInsensitive))
        return Server::Postgres;
    throw dbe::DbError(base::localized("O driver %1 não é de um servidor de banco de dados "
                                       "suportado: só SQLite e PostgreSQL.",
                                       "El driver %1 no es de un servidor de base de datos "
                                       "soportado: solo SQLite y PostgreSQL.",
                                       "The driver %1 is not of a supported database server: "
                                       "only SQLite and PostgreSQL.")
                           .arg(driverName));
}

// The password travels as a bound value, never in the statement text; the server enables the
// role through the login's membership.
QString applicationRoleStatement(Server server) {
    // Only the SQLite text holds a placeholder, so the PostgreSQL branch of enableApplicationRole
    // binds nothing and ignores the password it is given.
    return server == Server::Postgres
               ? QStringLiteral("SET ROLE kavro_user")
               : QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)");
}

QString nlsParametersStatement(Server server) {
    return server == Server::Postgres ? QStringLiteral("SELECT kavro.set_nls_parameters()")
                                      : QStringLiteral("SELECT kavro_set_nls_parameters()");
}

QString currentCompanyStatement(Server server) {
    return server == Server::Postgres ? QStringLiteral("SELECT kavro.set_empresa(:empresa)")
                                      : QStringLiteral("SELECT kavro_set_empresa(:empresa)");
}

// Turns a DbError from the role statement into RoleRefused, keeping message and native code, so
// that openSession can tell a role problem from other database errors.
void enableApplicationRole(Server server, const QString& rolePassword, const StatementRunner& run) {
    if (server == Server::Postgres) {
        try {
            run(applicationRoleStatement(server), {});
        } catch (const dbe::DbError& refused) {
            throw RoleRefused(refused.message(), refused.nativeCode());
        }
        return;
    }
    if (rolePassword.isEmpty())
        throw RoleRefused(base::localized(
            "Permissão negada: falta a senha do papel KAVRO_USER, sem a qual a sessão não lê os "
            "dados financeiros.",
            "Permiso denegado: falta la contraseña del rol KAVRO_USER, sin la cual la sesión no "
            "lee los datos financieros.",
            "Permission denied: the password of the role KAVRO_USER is missing, and without it "
            "the session reads no finance data."));
    try {
        run(applicationRoleStatement(server), {{QStringLiteral("senha"), rolePassword}});
    } catch (const RoleRefused&) {
        // RoleRefused is itself a DbError, so this clause must stand before the next one; it lets
        // such an exception from the runner through unchanged instead of rebuilding it.
        throw;
    } catch (const dbe::DbError& refused) {
        throw RoleRefused(refused.message(), refused.nativeCode());
    }
}

void setCurrentCompany(Server server, double company, const StatementRunner& run) {
    // The key is the placeholder's name without its colon and must change together with the
    // statement text.
    run(currentCompanyStatement(server), {{QStringLiteral("empresa"), company}});
}

// An exception from any step skips the remaining ones, so a refused role leaves the national
// settings and the company unset.
void prepareSession(Server server, const SessionSettings& settings, const StatementRunner& run) {
    enableApplicationRole(server, settings.rolePassword, run);
    run(nlsParametersStatement(server), {});
    setCurrentCompany(server, settings.company, run);
}

namespace {

// The runner holds a reference to the connection, so it must not outlive it; the callers below use
// it only within one call.
StatementRunner runnerOn(dbe::HostConnection& connection) {
    return [&connection](const QString& sql, const QVariantMap& params) {
        connection.execute(sql, params);
    };
}

} // namespace

// The driver name is resolved first, so an unsupported driver throws before any statement runs.
void prepareSession(dbe::HostConnection& connection, const SessionSettings& settings) {
    prepareSession(serverOfDriver(connection.driverName()), settings, runnerOn(connection));
}

void enableApplicationRole(dbe::HostConnection& connection, const QString& rolePassword) {
    enableApplicationRole(serverOfDriver(connection.driverName()), rolePassword,
                          runnerOn(connection));
}

// Sets the company alone, without repeating the role or the national settings.
void setCurrentCompany(dbe::HostConnection& connection, double company) {
    setCurrentCompany(serverOfDriver(connection.driverName()), company, runnerOn(connection));
}

} // namespace session
