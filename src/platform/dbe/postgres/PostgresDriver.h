#pragma once

#include "../DbeExport.h"
#include "../Driver.h"

namespace dbe {

// The server driver, through libpq. Parameters, all optional (libpq's defaults and PG*
// environment variables fill the gaps):
//   CONNINFO      a libpq connection string or URI; the parameters below override its values
//   HOST or SERVER NAME   host name, address, or the folder of the server's Unix socket
//   PORT, DATABASE, USER NAME, PASSWORD, CONNECT TIMEOUT (seconds, default 10)
// Statements with parameters are prepared on the server and take "$n" placeholders; a text
// without parameters may hold several statements. A DbError's native code is the SQLSTATE packed
// six bits per character, as the server's own MAKE_SQLSTATE does.
class DBE_EXPORT PostgresDriver : public Driver {
public:
    QString name() const override { return QStringLiteral("POSTGRES"); }
    std::shared_ptr<Connection> connect(const ParamList& params) override;
};

// The native code of a DbError for a five-character SQLSTATE such as "57P01".
DBE_EXPORT int packSqlState(const char* sqlState);

} // namespace dbe
