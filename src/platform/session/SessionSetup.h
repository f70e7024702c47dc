#pragma once

#include "dbe/DbError.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace dbe {
class HostConnection;
}

// A session of the suite's database as its main program prepares it before the report module
// runs in it: the application role, the national settings and the current company. The demo
// host, the runner, the C interface, the benchmarks, the tests and the module's own connection
// all prepare theirs here, so that a report reads the same in each of them.
namespace session {

// The database servers whose sessions can be prepared.
enum class Server { Sqlite, Postgres };

// The server behind an engine driver name; throws dbe::DbError for any other driver.
Server serverOfDriver(const QString& driverName);

// The application role refused, or its password missing: the programs add where they look for it.
class RoleRefused : public dbe::DbError {
public:
    using dbe::DbError::DbError;
};

struct SessionSettings {
    // KAVRO_USER's password. Only the embedded database asks for it; a server checks the login's
    // membership of the role instead.
    QString rolePassword;
    double company = 1;
};

// Runs one statement of the preparation in the session being prepared, binding the named
// parameters that the statement holds; throws dbe::DbError when the server refuses.
using StatementRunner = std::function<void(const QString& sql, const QVariantMap& params)>;

// The statements, one text per server.
QString applicationRoleStatement(Server server); // parameter :senha on the embedded database
QString nlsParametersStatement(Server server);
QString currentCompanyStatement(Server server); // parameter :empresa

// Role, national settings and current company, in this order. A role the server refuses throws
// RoleRefused. On the embedded database a missing password is refused before anything runs: without
// the role the session would open but read no finance data, and the report would fail later with a
// less helpful message.
void prepareSession(Server server, const SessionSettings& settings, const StatementRunner& run);
void enableApplicationRole(Server server, const QString& rolePassword, const StatementRunner& run);
void setCurrentCompany(Server server, double company, const StatementRunner& run);

// The same on a connection opened through the engine's host interface.
void prepareSession(dbe::HostConnection& connection, const SessionSettings& settings);
void enableApplicationRole(dbe::HostConnection& connection, const QString& rolePassword);
void setCurrentCompany(dbe::HostConnection& connection, double company);

} // namespace session
