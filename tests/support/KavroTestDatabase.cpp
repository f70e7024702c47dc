/*
 * Creates a scratch SQLite database and opens sessions on it, with or without the application
 * role. The constructor builds the database in the temporary folder, and connect() goes through
 * openSession(), which enables the role before handing the session over.
 */
#include "KavroTestDatabase.h"

#include "dbe/HostConnection.h"
#include "kavro/sqlite_server/SqliteServer.h"
#include "session/SessionSetup.h"

namespace kavro::test {

void enableApplicationRole(dbe::HostConnection& session, const QString& rolePassword) {
    // The parameter does not hide the namespace of the same name, because lookup before :: ignores
    // variables; the qualifier also keeps this from calling itself.
    session::enableApplicationRole(session, rolePassword);
}

std::unique_ptr<dbe::HostConnection> openSession(const QString& folder, const QString& rolePassword,
                                                 const QString& userName) {
    auto session = std::make_unique<dbe::HostConnection>(
        QStringLiteral("SQLITE"), sqlite_server::connectionParams(folder, userName));
    enableApplicationRole(*session, rolePassword);
    return session;
}

KavroTestDatabase::KavroTestDatabase(const QString& rolePassword)
    : rolePassword_(rolePassword) {
    sqlite_server::createDatabase(dir_.path(), {rolePassword, false});
}

dbe::ParamList KavroTestDatabase::params(const QString& userName) const {
    return sqlite_server::connectionParams(dir_.path(), userName);
}

std::unique_ptr<dbe::HostConnection> KavroTestDatabase::connect(const QString& userName,
                                                                bool enableRole) const {
    if (enableRole)
        return openSession(folder(), rolePassword_, userName);
    // Same connection as openSession() makes, for tests of a session that lacks the role.
    return std::make_unique<dbe::HostConnection>(
        QStringLiteral("SQLITE"), sqlite_server::connectionParams(folder(), userName));
}

} // namespace kavro::test
