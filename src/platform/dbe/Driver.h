#pragma once

#include "dbe/DbeExport.h"
#include "dbe/ParamList.h"
#include "dbe/ResultSet.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <span>

namespace dbe {

// A prepared statement of one connection. Arguments are given by 1-based position, in the
// order of SqlParameters::names(); an invalid QVariant is Null.
class DBE_EXPORT Statement {
public:
    virtual ~Statement() = default;
    virtual ResultSet execute(std::span<const QVariant> arguments) = 0;
};

// One open session with a database, as a driver provides it.
class DBE_EXPORT Connection {
public:
    virtual ~Connection() = default;

    virtual QString driverName() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // How the driver writes the placeholder of the parameter at a 1-based position.
    virtual QString placeholder(int position) const = 0;

    // Prepares a statement text that may hold placeholders for `parameterCount` parameters.
    virtual std::unique_ptr<Statement> prepare(const QString& sql, int parameterCount) = 0;

    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // Asks the database to stop the statement running on this connection; it then fails with a
    // "cancelled" error. Safe to call from any thread, also while nothing runs (then it does
    // nothing) and after close().
    virtual void cancel() {}
};

class DBE_EXPORT Driver {
public:
    virtual ~Driver() = default;
    virtual QString name() const = 0;
    virtual std::shared_ptr<Connection> connect(const ParamList& params) = 0;
};

} // namespace dbe
