#pragma once

// The host's side of the database engine: open a connection from a parameter list, get the
// handle to pass to the report module's DBSync, run statements on it, and close it.

#include "dbe/ConnectionHandle.h"
#include "dbe/DbeExport.h"
#include "dbe/ParamList.h"
#include "dbe/ResultSet.h"

#include <QString>
#include <QVariantMap>

namespace dbe {

class DBE_EXPORT HostConnection {
public:
    // Opens the connection; throws dbe::DbError with the driver's message when it cannot.
    HostConnection(const QString& driverName, const ParamList& params);
    ~HostConnection(); // closes the connection

    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;

    ConnectionHandle handle() const { return handle_; }
    QString driverName() const { return driverName_; }

    // Runs one statement; named parameters (":name") are bound from `params` by name, without
    // regard to case. Returns the rows of a query, or the affected-row count of a command.
    ResultSet execute(const QString& sql, const QVariantMap& params = {});

    void close(); // idempotent

private:
    QString driverName_;
    ConnectionHandle handle_ = nullptr;
};

} // namespace dbe
