#pragma once

#include <QString>
#include <memory>

namespace dbe {
class Database;
class HostConnection;
} // namespace dbe

// The database kavro-db works on: an embedded database folder or a PostgreSQL database reached
// with an owner's login.
namespace schema_tool {

struct Target {
    QString sqliteFolder; // --database
    QString pgConninfo;   // --pg
    QString userName;     // --user, the embedded session's user

    bool isPostgres() const { return !pgConninfo.isEmpty(); }
    // How the database is named to the user: the folder, or the conninfo's database.
    QString displayName() const;
};

// An open session on the target, the engine's component adopted on it for the migrations.
// On the embedded database the session enables the application role, whose password comes from
// the environment or the user's file.
class Session {
public:
    explicit Session(const Target& target);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    dbe::HostConnection& connection() { return *connection_; }
    dbe::Database& database() { return *database_; }
    // True when the target holds the Kavro server objects of an install of ours.
    bool isInstalled();

private:
    const Target& target_;
    std::unique_ptr<dbe::HostConnection> connection_;
    std::unique_ptr<dbe::Database> database_;
};

} // namespace schema_tool
