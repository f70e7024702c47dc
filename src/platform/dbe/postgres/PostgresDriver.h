#pragma once

#include "../Driver.h"
#include "dbe/DbeExport.h"

#include <QByteArray>
#include <utility>
#include <vector>

namespace dbe {

// The server driver, through libpq. Parameters, all optional (libpq's defaults and PG*
// environment variables fill the gaps):
//   CONNINFO      a libpq connection string or URI; the parameters below override its values
//   HOST or SERVER NAME   host name, address, or the folder of the server's Unix socket
//   PORT, DATABASE, USER NAME, PASSWORD, CONNECT TIMEOUT (seconds, default 10)
//   KEEPALIVES    TRUE (default) or FALSE: TCP keepalive probes, so that a server that stops
//                 answering fails the statement instead of hanging it; KEEPALIVES IDLE seconds
//   STATEMENT TIMEOUT   seconds a statement may run before the server cancels it; none by default
// Statements with parameters are prepared on the server and take "$n" placeholders; a text
// without parameters may hold several statements. A DbError's native code is the SQLSTATE packed
// six bits per character, as the server's own MAKE_SQLSTATE does.
class DBE_EXPORT PostgresDriver : public Driver {
public:
    QString name() const override { return QStringLiteral("POSTGRES"); }
    std::shared_ptr<Connection> connect(const ParamList& params) override;
};

// The libpq keywords and values a connection with these parameters uses, in libpq's order of
// processing (a later keyword overrides an earlier one).
using ConnectionKeywordList = std::vector<std::pair<QByteArray, QByteArray>>;
DBE_EXPORT ConnectionKeywordList postgresConnectionKeywords(const ParamList& params);

// The native code of a DbError for a five-character SQLSTATE such as "57P01".
DBE_EXPORT int packSqlState(const char* sqlState);

} // namespace dbe
