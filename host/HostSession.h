#pragma once

#include "dbe/HostConnection.h"

#include <QString>
#include <memory>

namespace host {

// Where the host's database is and who logs in.
struct HostOptions {
    QString sqliteFolder; // a Kavro SQLite database folder...
    QString pgConninfo;   // ...or a PostgreSQL connection string
    QString userName = QStringLiteral("KAVRO");
    QString rolePassword; // of KAVRO_USER on the embedded database
    int company = 1;
};

// The suite's database session as its main program holds it: one connection, prepared as every
// program prepares its session (session/SessionSetup.h), and the session rows the report module
// reads when it binds.
class HostSession {
public:
    explicit HostSession(const HostOptions& options);

    dbe::HostConnection& connection() { return *connection_; }
    dbe::ConnectionHandle handle() const { return connection_->handle(); }
    bool isPostgres() const { return postgres_; }

    // Writes the "*BDE*" rows for the module: the connection parameters and LANGUAGE.
    void writeModuleParameters(int language);
    void setCompany(int company);

private:
    std::unique_ptr<dbe::HostConnection> connection_;
    bool postgres_ = false;
    QString userName_;
    int company_ = 1;
};

// The role password the demo uses: KAVRO_ROLE_PASSWORD, or the file scripts/demo keeps.
QString demoRolePassword();

} // namespace host
