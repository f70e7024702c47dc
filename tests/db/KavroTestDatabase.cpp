/*
 * Creates a database in the object's own scratch folder, opens sessions on it with the role
 * password it was created with, and reads single values for the tests.
 */
#include "KavroTestDatabase.h"

#include <kavro/sqlite_server/SqliteServer.h>
#include <stdexcept>

namespace kavro::test {

KavroTestDatabase::KavroTestDatabase() {
    kavro::sqlite_server::createDatabase(folder(), {QString::fromLatin1(rolePassword), false});
}

std::unique_ptr<dbe::HostConnection> KavroTestDatabase::connect(const QString& userName,
                                                                bool enableRole) const {
    auto c = std::make_unique<dbe::HostConnection>(
        QStringLiteral("SQLITE"), kavro::sqlite_server::connectionParams(folder(), userName));
    // The role belongs to the session, so each new one has to enable it.
    if (enableRole)
        c->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                   {{QStringLiteral("senha"), QString::fromLatin1(rolePassword)}});
    return c;
}

QVariant scalar(dbe::HostConnection& connection, const QString& sql, const QVariantMap& params) {
    const dbe::ResultSet rows = connection.execute(sql, params);
    // No row at all is an error, while a null cell comes back as a null value.
    if (rows.rowCount() != 1 || rows.columnCount() != 1)
        throw std::logic_error("scalar(): the statement did not give exactly one value");
    return rows.value(0, 0);
}

} // namespace kavro::test
