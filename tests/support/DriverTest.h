#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kavro::test {

// The database drivers a suite runs its cases on.
enum class TestDriver { Sqlite, Postgres };

// The test server the test command started (KAVRO_PG_CONNINFO), if any.
std::optional<QString> postgresConninfo();
// Whether the PostgreSQL cases must run: under CI their want of a server is a failure.
bool postgresRequired();

// SQLite always; PostgreSQL when the test command started a server, and under CI, where its
// absence must fail the cases instead of leaving them out.
std::vector<TestDriver> testDrivers();
std::string driverLabel(TestDriver driver);
inline void PrintTo(TestDriver driver, std::ostream* os) {
    *os << driverLabel(driver);
}
// Names each case of an INSTANTIATE_TEST_SUITE_P over testDrivers() by its driver.
inline std::string driverParamName(const ::testing::TestParamInfo<TestDriver>& info) {
    return driverLabel(info.param);
}
// The engine's name of the driver ("SQLITE", "POSTGRES").
QString engineDriverName(TestDriver driver);
// Why the driver cannot run here (empty when it can).
QString driverProblem(TestDriver driver);

// Whether the running test can use `driver`; when it cannot, marks the test skipped, or failed
// where the driver is required (CI). Call first in SetUp() or a test body and return on false.
bool driverAvailable(TestDriver driver);

// Whether a derived fixture may go on setting up after its base: the base neither skipped nor
// failed the test.
inline bool driverReady() {
    return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure();
}

// A suite run once per database driver, skipped or failed by SetUp() as driverAvailable() says.
class DriverTest : public ::testing::TestWithParam<TestDriver> {
protected:
    void SetUp() override { driverAvailable(GetParam()); }
};

} // namespace kavro::test
