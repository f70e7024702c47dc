#pragma once

#include "Driver.h"
#include "dbe/ConnectionHandle.h"
#include "dbe/DbeExport.h"
#include "dbe/ParamList.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dbe {

class Query;

// A database component: an alias by which queries find it, a driver and a parameter list for
// the connection it opens by itself, and the ability to adopt a connection that someone else
// opened through the engine instead. It never asks for a login.
class DBE_EXPORT Database : public QObject {
    Q_OBJECT
public:
    using AfterConnect = std::function<void(Database& sender)>;

    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& alias);

    QString driverName() const { return driverName_; }
    void setDriverName(const QString& name) { driverName_ = name; }

    const ParamList& params() const { return params_; }
    // The list can only be replaced while the component is neither connected nor attached.
    void setParams(ParamList params);

    // Runs after the component opened a connection of its own; never after adopting a handle.
    void setAfterConnect(AfterConnect hook) { afterConnect_ = std::move(hook); }

    bool isConnected() const { return connection_ != nullptr; }
    bool isAdopted() const { return isConnected() && adopted_; }

    // Opens a connection of the component's own from its driver and parameters.
    void open();
    // Closes every data set that uses the component, then closes its own connection or lets an
    // adopted one go without closing it.
    void close();

    // Attaches to a connection the engine issued a handle for. The after-connect hook does not
    // run. A handle the engine does not know, or a closed one, is refused.
    void adopt(ConnectionHandle handle);
    // Lets an adopted connection go without closing it (same as close()).
    void release() { close(); }

    ConnectionHandle handle() const { return handle_; }

    // The connection for a statement, opening the component's own on demand.
    std::shared_ptr<Connection> connection();

    // Cancels the statement running on the component's connection (see Connection::cancel).
    // Safe to call from any thread, for instance a watchdog or a signal thread.
    void cancel();

    void startTransaction();
    void commit();
    void rollback();

    // Data sets register while they are open so that closing the component closes them.
    void attachDataSet(Query* query);
    void detachDataSet(Query* query);

private:
    void setConnection(std::shared_ptr<Connection> connection);

    QString databaseName_;
    QString driverName_;
    ParamList params_;
    AfterConnect afterConnect_;
    std::shared_ptr<Connection> connection_;
    // Guards connection_ against cancel() from other threads; the component's thread only ever
    // changes it under the lock.
    mutable std::mutex connectionMutex_;
    ConnectionHandle handle_ = nullptr;
    bool adopted_ = false;
    std::vector<Query*> dataSets_;
};

} // namespace dbe
