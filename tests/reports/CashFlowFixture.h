#pragma once

#include "DriverTest.h"
#include "dbe/ParamList.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace dbe {
class Database;
class HostConnection;
} // namespace dbe

namespace kavro::test {

class KavroTestDatabase;
class PostgresTestDatabase;

// Rows to add to the fixture: the classification item 1000000, so rows without item reach the
// report (with running sums that cross fortnights), and a payment of 60 on 03-16 (fortnight 1)
// of a title without cost lines whose own item is in the cash flow.
extern const QStringList rowsWithoutItem;

// A small hand-made finance database for the cash-flow report (rows listed in the .cpp), the
// connection of the user FINANCEIRO (permitted companies 5, 12 and 30), and the library's alias
// "Data_Base" on that connection while bound.
class CashFlowDatabase {
public:
    explicit CashFlowDatabase(TestDriver driver, const QStringList& extraRows = {});
    ~CashFlowDatabase();
    CashFlowDatabase(const CashFlowDatabase&) = delete;
    CashFlowDatabase& operator=(const CashFlowDatabase&) = delete;

    // One database per driver, kept for the test suite that uses it.
    static CashFlowDatabase& shared(TestDriver driver);
    static void dropShared();

    void bindLibraryAlias();
    void releaseLibraryAlias();
    // Runs a statement as the database's owner, as the suite's other modules write the tables.
    void executeAsOwner(const QString& sql);
    // A connection of the owner's own, for a writer that holds a transaction open.
    std::unique_ptr<dbe::HostConnection> ownerConnection() const;

private:
    TestDriver driver_;
    dbe::ParamList ownerParams_;
    std::unique_ptr<KavroTestDatabase> sqlite_;
    std::unique_ptr<PostgresTestDatabase> postgres_;
    std::unique_ptr<dbe::HostConnection> session_;
    std::unique_ptr<dbe::Database> alias_;
};

} // namespace kavro::test
