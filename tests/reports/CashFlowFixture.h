#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dbe {
class Database;
class HostConnection;
} // namespace dbe

namespace kavro::test {

class KavroTestDatabase;
class PostgresTestDatabase;

enum class ReportDriver { Sqlite, Postgres };

// The drivers the report's cases run on: SQLite always, PostgreSQL when the test command
// started a server (or under CI, where its absence is a failure).
std::vector<ReportDriver> reportDrivers();
std::string driverLabel(ReportDriver driver);
inline void PrintTo(ReportDriver driver, std::ostream* os) {
    *os << driverLabel(driver);
}
// Why the driver cannot run here (empty when it can), and whether that must fail the test.
QString driverProblem(ReportDriver driver);
bool driverRequired(ReportDriver driver);

// A small hand-made finance database for the cash-flow report (rows listed in the .cpp), the
// connection of the user FINANCEIRO (permitted companies 5, 12 and 30), and the library's alias
// "Data_Base" on that connection while bound.
class CashFlowDatabase {
public:
    explicit CashFlowDatabase(ReportDriver driver, const QStringList& extraRows = {});
    ~CashFlowDatabase();
    CashFlowDatabase(const CashFlowDatabase&) = delete;
    CashFlowDatabase& operator=(const CashFlowDatabase&) = delete;

    // One database per driver, kept for the test suite that uses it.
    static CashFlowDatabase& shared(ReportDriver driver);
    static void dropShared();

    void bindLibraryAlias();
    void releaseLibraryAlias();

private:
    ReportDriver driver_;
    std::unique_ptr<KavroTestDatabase> sqlite_;
    std::unique_ptr<PostgresTestDatabase> postgres_;
    std::unique_ptr<dbe::HostConnection> session_;
    std::unique_ptr<dbe::Database> alias_;
};

} // namespace kavro::test
