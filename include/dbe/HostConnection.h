#pragma once

// The host's side of the database engine: open a connection from a parameter list, get the
// handle to pass to the report module's DBSync, run statements on it, and close it.

#include "dbe/ConnectionHandle.h"
#include "dbe/DbeExport.h"
#include "dbe/ParamList.h"
#include "dbe/ResultSet.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace dbe {

class Connection;
class Statement;

// A statement prepared once and run many times (bulk loads), with its named parameters.
class DBE_EXPORT HostStatement {
public:
    HostStatement(std::unique_ptr<Statement> statement, QStringList parameterNames);
    ~HostStatement();
    HostStatement(HostStatement&&) noexcept;
    HostStatement& operator=(HostStatement&&) noexcept;

    const QStringList& parameterNames() const { return names_; }
    // Values by position, in the order of parameterNames().
    ResultSet execute(const std::vector<QVariant>& values);
    ResultSet execute(const QVariantMap& params);

private:
    std::unique_ptr<Statement> statement_;
    QStringList names_;
};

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
    HostStatement prepare(const QString& sql);

    void beginTransaction();
    void commit();
    void rollback();

    void close(); // idempotent

private:
    std::shared_ptr<Connection> connection() const;

    QString driverName_;
    ConnectionHandle handle_ = nullptr;
};

} // namespace dbe
