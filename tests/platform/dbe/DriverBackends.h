#pragma once

#include "dbe/ParamList.h"

#include <QString>
#include <memory>
#include <ostream>
#include <vector>

namespace kavro::test {

// A database to run the engine's cases on: the embedded driver always, PostgreSQL when the
// test command started a server (KAVRO_PG_CONNINFO). Each backend hands out connection
// parameters of one scratch database and the dialect bits the cases need.
class DriverBackend {
public:
    virtual ~DriverBackend() = default;
    virtual QString name() const = 0;       // test label
    virtual QString driverName() const = 0; // engine driver
    virtual dbe::ParamList params() const = 0;
    // Column types of the typed round trip: integer, number, text, date, timestamp, binary.
    virtual QStringList typedColumns() const = 0;
};

std::vector<std::shared_ptr<DriverBackend>> driverBackends();

// Lets GoogleTest name a parameterized case by its backend.
inline void PrintTo(const std::shared_ptr<DriverBackend>& backend, std::ostream* os) {
    *os << backend->name().toStdString();
}

// A table name unique to the calling test, so that backends that share a server do not mix.
QString scratchTableName();

} // namespace kavro::test
