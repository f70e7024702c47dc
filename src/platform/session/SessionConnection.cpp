/*
 * Opens a PostgreSQL or an embedded SQLite connection and returns it only once its session is
 * prepared. The target decides the driver and its parameters, and preparation then runs on the new
 * connection. The local pointer owns the connection throughout, so a failed preparation destroys
 * it and the caller receives only the exception.
 */
#include "session/SessionConnection.h"

#include "base/MessageLanguage.h"
#include "cli/RolePasswordLookup.h"
#include "kavro/sqlite_server/SqliteServer.h"

#include <QFileInfo>

namespace session {
namespace {

// Extras go after the base parameters. Each line splits at its first equals sign, so "A=b=c" gives
// the name "A" and the value "b=c"; a line without one becomes a name with an empty value.
dbe::ParamList withExtras(dbe::ParamList params, const dbe::ParamList& extras) {
    for (const QString& line : extras.lines()) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        params.append(line.left(equals), equals < 0 ? QString() : line.mid(equals + 1));
    }
    return params;
}

std::unique_ptr<dbe::HostConnection> connect(const SessionTarget& target) {
    if (target.isPostgres())
        return std::make_unique<dbe::HostConnection>(
            QStringLiteral("POSTGRES"),
            withExtras(dbe::ParamList({QStringLiteral("CONNINFO=") + target.pgConninfo}),
                       target.extraParams));
    // Opening a folder without a database would create an empty one.
    if (!QFileInfo::exists(kavro::sqlite_server::mainFile(target.sqliteFolder)))
        throw dbe::DbError(
            base::localized("Banco de dados não encontrado: não há banco Kavro em %1",
                            "Base de datos no encontrada: no hay base Kavro en %1",
                            "Database not found: there is no Kavro database in %1")
                .arg(target.sqliteFolder));
    return std::make_unique<dbe::HostConnection>(
        QStringLiteral("SQLITE"),
        withExtras(kavro::sqlite_server::connectionParams(target.sqliteFolder, target.userName),
                   target.extraParams));
}

} // namespace

std::unique_ptr<dbe::HostConnection> openSession(const SessionTarget& target,
                                                 const SessionSettings& settings) {
    auto connection = connect(target);
    try {
        prepareSession(*connection, settings);
    } catch (const RoleRefused& refused) {
        // Say where the password goes, not only that it was refused; a server asks for none.
        if (target.isPostgres())
            throw;
        // Throws a new exception of the same type, so callers still catch RoleRefused and can read
        // the native code.
        throw RoleRefused(refused.message() + QStringLiteral("; ") + cli::rolePasswordHint(),
                          refused.nativeCode());
    }
    return connection;
}

} // namespace session
