#pragma once

#include "TempDir.h"
#include "dbe/ParamList.h"

#include <QString>

namespace dbe {
class HostConnection;
}

namespace kavro::test {

// Enables the application role on a session of the embedded database, as the suite's main
// program does; the finance data is closed to a session without it.
void enableApplicationRole(dbe::HostConnection& session, const QString& rolePassword);

// An empty Kavro database in a scratch folder, removed when the test ends.
class KavroTestDatabase {
public:
    explicit KavroTestDatabase(const QString& rolePassword = QStringLiteral("ROLE-SECRET-1"));

    QString folder() const { return dir_.path(); }
    QString rolePassword() const { return rolePassword_; }
    // Parameters of a connection as the given user.
    dbe::ParamList params(const QString& userName = QStringLiteral("KAVRO")) const;

private:
    TempDir dir_;
    QString rolePassword_;
};

} // namespace kavro::test
