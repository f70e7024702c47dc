#include "KavroTestDatabase.h"

#include "kavro/sqlite_server/SqliteServer.h"

namespace kavro::test {

KavroTestDatabase::KavroTestDatabase(const QString& rolePassword)
    : rolePassword_(rolePassword) {
    sqlite_server::createDatabase(dir_.path(), {rolePassword, false});
}

dbe::ParamList KavroTestDatabase::params(const QString& userName) const {
    return sqlite_server::connectionParams(dir_.path(), userName);
}

} // namespace kavro::test
