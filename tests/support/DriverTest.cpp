/*
 * Decides from the environment which database drivers the parameterised suites run on, and skips
 * or fails a test whose driver cannot be used. SQLite needs nothing; PostgreSQL needs a connection
 * string.
 */
#include "DriverTest.h"

#include <cstdlib>

namespace kavro::test {

std::optional<QString> postgresConninfo() {
    const char* conninfo = std::getenv("KAVRO_PG_CONNINFO");
    // A variable that is set but empty counts as no server.
    if (!conninfo || !*conninfo)
        return std::nullopt;
    return QString::fromUtf8(conninfo);
}

bool postgresRequired() {
    // Presence alone counts, so even an empty CI value makes PostgreSQL required.
    return std::getenv("CI") != nullptr;
}

std::vector<TestDriver> testDrivers() {
    std::vector<TestDriver> drivers{TestDriver::Sqlite};
    if (postgresConninfo() || postgresRequired())
        drivers.push_back(TestDriver::Postgres);
    return drivers;
}

std::string driverLabel(TestDriver driver) {
    return driver == TestDriver::Postgres ? "PostgreSQL" : "SQLite";
}

QString engineDriverName(TestDriver driver) {
    return driver == TestDriver::Postgres ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE");
}

QString driverProblem(TestDriver driver) {
    if (driver == TestDriver::Postgres && !postgresConninfo())
        return QStringLiteral("KAVRO_PG_CONNINFO is not set: run the suite through scripts/test");
    return {};
}

bool driverAvailable(TestDriver driver) {
    // An empty text means the driver can run.
    const QString problem = driverProblem(driver);
    if (problem.isEmpty())
        return true;
    // GTEST_SKIP and FAIL return from the function they are used in; the lambdas keep that
    // return out of this one.
    if (driver == TestDriver::Postgres && postgresRequired())
        [&] { FAIL() << problem.toStdString(); }();
    else
        [&] { GTEST_SKIP() << problem.toStdString(); }();
    // Reached after either mark, so the caller must still return.
    return false;
}

} // namespace kavro::test
