#pragma once

// Writers of the finance tables as other programs are: on SQLite a plain sqlite3 connection to
// the finance file (no set-up of ours: foreign keys and recursive triggers off, as in the
// sqlite3 shell and Python), on PostgreSQL a login that may write the finance tables and is no
// member of the application role.

#include "DriverTest.h"

#include <QString>
#include <dbe/HostConnection.h>
#include <memory>

namespace kavro::test {

class CashFlowDatabase;

class OutsideWriter {
public:
    virtual ~OutsideWriter() = default;
    // Statements name the tables with their schema (kavro_fin.x); SQLite's writer drops it.
    virtual void execute(const QString& sql) = 0;
};

std::unique_ptr<OutsideWriter> outsideWriter(TestDriver driver, CashFlowDatabase& database);

// A PostgreSQL login of the test database other than the owner, made on first use (logins
// belong to the whole server). `grants` runs as the owner once the login exists.
dbe::ParamList postgresLogin(CashFlowDatabase& database, const QString& login,
                             const QString& grants);

} // namespace kavro::test
