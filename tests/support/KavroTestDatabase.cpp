#include "KavroTestDatabase.h"

#include "dbe/HostConnection.h"
#include "kavro/sqlite_server/SqliteServer.h"

namespace kavro::test {

void enableApplicationRole(dbe::HostConnection& session, const QString& rolePassword) {
    session.execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                    {{QStringLiteral("senha"), rolePassword}});
}

KavroTestDatabase::KavroTestDatabase(const QString& rolePassword)
    : rolePassword_(rolePassword) {
    sqlite_server::createDatabase(dir_.path(), {rolePassword, false});
}

dbe::ParamList KavroTestDatabase::params(const QString& userName) const {
    return sqlite_server::connectionParams(dir_.path(), userName);
}

} // namespace kavro::test
