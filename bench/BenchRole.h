#pragma once

#include "session/SessionSetup.h"

#include <QString>
#include <QtGlobal>
#include <dbe/HostConnection.h>

// The benchmarks open sessions of their own, so they prepare them as the suite's main program
// does (session/SessionSetup.h): the report's sessions fully, the other programs' (writers, the
// owner setting the stage) with the application role only.
namespace bench {

// The role password of the databases the benchmarks generate, or of a given one
// ($KAVRO_ROLE_PASSWORD, as for kavro-demo-data).
inline QString rolePassword() {
    const QString given = qEnvironmentVariable("KAVRO_ROLE_PASSWORD");
    return given.isEmpty() ? QStringLiteral("bench") : given;
}

// Another program's session: on PostgreSQL its login's grants decide, so only the embedded
// database needs the role.
inline void enableRole(dbe::HostConnection& session, const QString& driver) {
    if (session::serverOfDriver(driver) == session::Server::Sqlite)
        session::enableApplicationRole(session, rolePassword());
}

// A session the report runs in: role, national settings and current company, as the host's.
inline void prepareReportSession(dbe::HostConnection& session) {
    session::prepareSession(session, {rolePassword(), 1});
}

} // namespace bench
