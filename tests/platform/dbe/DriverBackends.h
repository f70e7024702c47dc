#pragma once

#include "DriverTest.h"
#include "dbe/ParamList.h"

#include <QString>
#include <memory>
#include <ostream>
#include <vector>

namespace kavro::test {

// A database to run the engine's cases on: the embedded driver always, PostgreSQL when the
// test command started a server (KAVRO_PG_CONNINFO) or CI wants it. Each backend hands out
// connection parameters of one scratch database and the dialect bits the cases need.
class DriverBackend {
public:
    virtual ~DriverBackend() = default;
    virtual TestDriver driver() const = 0;
    QString name() const { return QString::fromStdString(driverLabel(driver())); } // test label
    QString driverName() const { return engineDriverName(driver()); }
    virtual dbe::ParamList params() const = 0;
    // Column types of the typed round trip: integer, number, text, date, timestamp, binary.
    virtual QStringList typedColumns() const = 0;
};

// A backend per driver of testDrivers(): PostgreSQL also under CI without a server, where its
// cases must fail rather than vanish.
std::vector<std::shared_ptr<DriverBackend>> driverBackends();

// A suite run once per backend, skipped or failed by SetUp() as driverAvailable() says.
class DriverBackendTest : public ::testing::TestWithParam<std::shared_ptr<DriverBackend>> {
protected:
    void SetUp() override { driverAvailable(backend().driver()); }
    const DriverBackend& backend() const { return *GetParam(); }
};

// Lets GoogleTest name a parameterized case by its backend.
inline void PrintTo(const std::shared_ptr<DriverBackend>& backend, std::ostream* os) {
    *os << backend->name().toStdString();
}

// A table name unique to the calling test, so that backends that share a server do not mix.
QString scratchTableName();

} // namespace kavro::test
