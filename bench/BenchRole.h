#pragma once

#include <QString>
#include <QtGlobal>
#include <dbe/HostConnection.h>

// The embedded database lets a session read finance data only once it enabled the application
// role; the benchmarks open sessions of their own, so they enable it as a host does.
namespace bench {

// The role password of the databases the benchmarks generate, or of a given one
// ($KAVRO_ROLE_PASSWORD, as for kavro-demo-data).
inline QString rolePassword() {
    const QString given = qEnvironmentVariable("KAVRO_ROLE_PASSWORD");
    return given.isEmpty() ? QStringLiteral("bench") : given;
}

// On PostgreSQL the login's grants decide; only the embedded database needs the call.
inline void enableRole(dbe::HostConnection& session, const QString& driver) {
    if (driver.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0)
        session.execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                        {{QStringLiteral("senha"), rolePassword()}});
}

} // namespace bench
