/*
 * Carries the parsed options over to session::openSession and hands the caller ownership of the
 * connection. A time limit is passed on only when one was given.
 */
#include "RunnerSession.h"

#include "cli/RolePasswordLookup.h"
#include "session/SessionConnection.h"

namespace runner {

std::unique_ptr<dbe::HostConnection> openRunnerSession(const RunnerOptions& options) {
    session::SessionTarget target;
    target.sqliteFolder = options.sqliteFolder;
    target.pgConninfo = options.pgConninfo;
    target.userName = options.userName;
    if (options.timeoutSeconds > 0)
        target.extraParams.append(QStringLiteral("STATEMENT TIMEOUT"),
                                  QString::number(options.timeoutSeconds));
    session::SessionSettings settings;
    // The role's password is looked up only when the target is not PostgreSQL.
    if (!target.isPostgres())
        settings.rolePassword = cli::findRolePassword();
    settings.company = options.sessionCompany.value_or(1);
    return session::openSession(target, settings);
}

} // namespace runner
