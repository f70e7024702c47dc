#pragma once

// The Kavro server objects on PostgreSQL: the schemas kavro, kavro_fis, kavro_fin and kavro_ger
// of one database, with the same tables and columns as the embedded database, and the
// application role kavro_user. The SQL lives in db/postgres/sql.

#include <QString>

namespace dbe {
class HostConnection;
}

namespace kavro::postgres_server {

struct CreateOptions {
    // Replace the Kavro schemas of a database that has them. Schemas of those names that an
    // install of ours did not make are never dropped.
    bool replace = false;
};

// Creates every schema, table, index, view, function and trigger, and the role when the cluster
// lacks it, in one transaction: on failure nothing is left. Throws dbe::DbError.
void createSchemas(dbe::HostConnection& connection, const CreateOptions& options = {});

// True when the connection's database holds the Kavro schemas of an install of ours.
bool hasKavroSchemas(dbe::HostConnection& connection);

// The application role the data module enables after connecting.
inline constexpr const char* applicationRole = "kavro_user";

} // namespace kavro::postgres_server
