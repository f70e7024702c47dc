#pragma once

#include "DriverTest.h"
#include "dbe/ParamList.h"

#include <QString>
#include <memory>
#include <optional>

namespace kavro::test {

// A database of its own on the test server, with the Kavro schemas installed, dropped again when
// the object goes. Throws dbe::DbError when the server refuses.
class PostgresTestDatabase {
public:
    explicit PostgresTestDatabase(QString conninfo);
    ~PostgresTestDatabase();

    PostgresTestDatabase(const PostgresTestDatabase&) = delete;
    PostgresTestDatabase& operator=(const PostgresTestDatabase&) = delete;

    QString name() const { return name_; }
    // Parameters of a connection as the server's superuser, or as a login of the given name
    // (made a member of the application role on first use; logins belong to the whole server).
    dbe::ParamList params(const QString& userName = {}) const;
    // Parameters of the server's own database, for work outside this one.
    dbe::ParamList serverParams() const;

private:
    QString conninfo_;
    QString name_;
};

} // namespace kavro::test
