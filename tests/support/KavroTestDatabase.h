#pragma once

#include "Scalar.h"
#include "TempDir.h"
#include "dbe/HostConnection.h"
#include "dbe/ParamList.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace kavro::test {

// Enables the application role on a session of the embedded database, as the suite's main
// program does (session/SessionSetup.h); the finance data is closed to a session without it.
void enableApplicationRole(dbe::HostConnection& session, const QString& rolePassword);

// A session on the embedded database in `folder` as `userName` (none: the default user) that
// enabled the application role with `rolePassword`.
std::unique_ptr<dbe::HostConnection> openSession(const QString& folder, const QString& rolePassword,
                                                 const QString& userName = QString());

// An empty Kavro database in a scratch folder, removed when the test ends.
class KavroTestDatabase {
public:
    static constexpr const char* defaultRolePassword = "ROLE-SECRET-1";

    explicit KavroTestDatabase(
        const QString& rolePassword = QString::fromLatin1(defaultRolePassword));

    QString folder() const { return dir_.path(); }
    QString rolePassword() const { return rolePassword_; }
    // Parameters of a connection as the given user.
    dbe::ParamList params(const QString& userName = QStringLiteral("KAVRO")) const;
    // A session of `userName` (none: the default user) that enabled the application role,
    // unless told not to.
    std::unique_ptr<dbe::HostConnection> connect(const QString& userName = QString(),
                                                 bool enableRole = true) const;

private:
    TempDir dir_;
    QString rolePassword_;
};

} // namespace kavro::test
