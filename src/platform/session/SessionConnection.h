#pragma once

#include "dbe/HostConnection.h"
#include "dbe/ParamList.h"
#include "session/SessionSetup.h"

#include <QString>
#include <memory>

namespace session {

// Where the suite's database is and who logs in.
struct SessionTarget {
    QString sqliteFolder;       // a Kavro SQLite database folder...
    QString pgConninfo;         // ...or a PostgreSQL connection string, which names the login
    QString userName;           // the embedded database's user; empty for its default user
    dbe::ParamList extraParams; // further connection parameters (STATEMENT TIMEOUT...)

    bool isPostgres() const { return !pgConninfo.isEmpty(); }
};

// Opens a session on the target and prepares it (prepareSession). A refused or missing role
// password is reported with the places the programs take it from.
std::unique_ptr<dbe::HostConnection> openSession(const SessionTarget& target,
                                                 const SessionSettings& settings);

} // namespace session
