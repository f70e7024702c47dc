#pragma once

// The Kavro server objects on the embedded SQLite engine.
//
// A Kavro database is a folder of four SQLite files: kavro.db (the main catalogue, named by the
// connection's DATABASE parameter), kavro_fis.db, kavro_fin.db and kavro_ger.db. Every new SQLite
// connection of the engine to a kavro.db attaches the other three under their schema names and a
// private in-memory database as `kavro` (session tables), and registers the server functions.
// Connections to other SQLite files are left as they are.

#include "kavro/sqlite_server/Export.h"

#include <QString>
#include <dbe/ParamList.h>

struct sqlite3;

namespace kavro::sqlite_server {

struct CreateOptions {
    // Password of the application role KAVRO_USER; only its salted digest is stored. Required.
    QString rolePassword;
    // Replace the Kavro database files of an existing folder. Other files are never touched, and
    // a folder whose kavro.db is not a Kavro database is refused.
    bool replace = false;
};

// Creates the four files with every table, index and trigger, and the role. Throws dbe::DbError.
KAVRO_SQLITE_EXPORT void createDatabase(const QString& folder, const CreateOptions& options);

// Moves a complete database from one folder to another, replacing the Kavro database there (a
// folder whose kavro.db is not a Kavro database is refused). Lets a loader build a new database
// aside and swap it in only once it is complete. Throws dbe::DbError.
KAVRO_SQLITE_EXPORT void moveDatabase(const QString& fromFolder, const QString& toFolder);

// The file a connection's DATABASE parameter names for a database folder.
KAVRO_SQLITE_EXPORT QString mainFile(const QString& folder);

// Connection parameters of the engine's SQLite driver for a database folder.
KAVRO_SQLITE_EXPORT dbe::ParamList connectionParams(const QString& folder,
                                                    const QString& userName = QString());

// True when the main database of `db` carries the Kavro catalogue marker.
KAVRO_SQLITE_EXPORT bool isKavroDatabase(sqlite3* db);

// Registers the connection set-up with the engine's SQLite driver. Loading this library already
// does it; calling it again is harmless. A program that only needs the set-up calls this so that
// the linker keeps the library.
KAVRO_SQLITE_EXPORT void registerConnectionSetup();

// Session user when the connection has no USER NAME parameter.
inline constexpr const char* defaultUserName = "KAVRO";
// The application role the data module enables after connecting.
inline constexpr const char* applicationRole = "KAVRO_USER";

} // namespace kavro::sqlite_server
