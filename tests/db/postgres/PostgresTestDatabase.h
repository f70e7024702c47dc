#pragma once

#include "dbe/ParamList.h"

#include <QString>
#include <memory>
#include <optional>

namespace kavro::test {

// The test server the test command started (KAVRO_PG_CONNINFO), if any.
std::optional<QString> postgresConninfo();

// Whether a test may skip for want of a server: not under CI, where the PostgreSQL tests must
// run. Use in SetUp():
//   if (!postgresConninfo()) { if (postgresRequired()) FAIL() << ...; GTEST_SKIP() << ...; }
bool postgresRequired();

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
