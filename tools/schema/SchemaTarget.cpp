/*
 * Opens the session that the commands work through and gives the target a name for messages. The
 * Session constructor connects to the chosen engine, enables the application role on an embedded
 * database, and then lends the connection's handle to a Database for the migration calls. The
 * destructor takes that loan back before the connection goes away.
 */
#include "SchemaTarget.h"

#include "base/MessageLanguage.h"
#include "cli/RolePasswordLookup.h"
#include "session/SessionSetup.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <dbe/Database.h>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <kavro/postgres_server/PostgresServer.h>
#include <kavro/sqlite_server/SqliteServer.h>

namespace schema_tool {

// Each match overwrites the one before, so "dbname=a dbname='b'" gives "PostgreSQL b"; without a
// match the result is plain "PostgreSQL". The rest of the conninfo, which may hold a password,
// stays out of the messages.
QString Target::displayName() const {
    if (!isPostgres())
        return sqliteFolder;
    // libpq takes the last of repeated keywords.
    static const QRegularExpression dbname(QStringLiteral("(?:^|\\s)dbname\\s*=\\s*'?([^'\\s]+)"));
    QString name;
    for (QRegularExpressionMatchIterator it = dbname.globalMatch(pgConninfo); it.hasNext();)
        name = it.next().captured(1);
    return name.isEmpty() ? QStringLiteral("PostgreSQL")
                          : QStringLiteral("PostgreSQL %1").arg(name);
}

// The target is kept by reference, so it must outlive the session; don't pass a temporary.
Session::Session(const Target& target)
    : target_(target) {
    if (target.isPostgres()) {
        connection_ = std::make_unique<dbe::HostConnection>(
            QStringLiteral("POSTGRES"),
            dbe::ParamList({QStringLiteral("CONNINFO=") + target.pgConninfo}));
    } else {
        // isInstalled relies on this test when it answers true for an embedded database.
        if (!QFileInfo::exists(kavro::sqlite_server::mainFile(target.sqliteFolder)))
            throw dbe::DbError(base::localized("não há banco Kavro em %1",
                                               "no hay base Kavro en %1",
                                               "there is no Kavro database in %1")
                                   .arg(target.sqliteFolder));
        connection_ = std::make_unique<dbe::HostConnection>(
            QStringLiteral("SQLITE"),
            kavro::sqlite_server::connectionParams(target.sqliteFolder, target.userName));
        // The migrations change the finance schema, which only the application role may touch.
        try {
            session::enableApplicationRole(*connection_, cli::findRolePassword());
        } catch (const session::RoleRefused& refused) {
            // Turned into a DbError, the type main catches, with the hint on where the password is
            // looked for added and the native code kept.
            throw dbe::DbError(refused.message() + QStringLiteral("; ") + cli::rolePasswordHint(),
                               refused.nativeCode());
        }
    }
    database_ = std::make_unique<dbe::Database>();
    database_->setDatabaseName(QStringLiteral("KAVRO_DB"));
    database_->setDriverName(connection_->driverName());
    // The handle is shared, not handed over: connection_ still owns it, which is why the
    // destructor has to call release.
    database_->adopt(connection_->handle());
}

// Release comes before the members are destroyed. They go in reverse order of declaration,
// database_ first and connection_ after it, so keep that order in the class.
Session::~Session() {
    database_->release();
}

bool Session::isInstalled() {
    if (target_.isPostgres())
        return kavro::postgres_server::hasKavroSchemas(*connection_);
    return true; // the folder's main file is checked when the session opens
}

} // namespace schema_tool
