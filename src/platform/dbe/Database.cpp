#include "Database.h"

#include "DbError.h"
#include "Engine.h"
#include "Query.h"

#include <algorithm>

namespace dbe {

Database::Database(QObject* parent)
    : QObject(parent) {}

Database::~Database() {
    try {
        close();
    } catch (...) {
        // A destructor must not throw; a failing close leaves nothing to clean up here.
    }
    Engine::instance().unregisterDatabase(this);
}

void Database::setDatabaseName(const QString& alias) {
    databaseName_ = alias;
    if (alias.isEmpty())
        Engine::instance().unregisterDatabase(this);
    else
        Engine::instance().registerDatabase(this);
}

void Database::setParams(ParamList params) {
    if (isConnected())
        throw DbError(QStringLiteral("Cannot change the parameters of database '%1' while it is "
                                     "connected")
                          .arg(databaseName_));
    params_ = std::move(params);
}

void Database::open() {
    if (isConnected())
        return;
    if (driverName_.isEmpty())
        throw DbError(QStringLiteral("Database '%1' has no driver").arg(databaseName_));
    Engine& engine = Engine::instance();
    const ConnectionHandle handle = engine.connect(driverName_, params_);
    connection_ = engine.connection(handle);
    handle_ = handle;
    adopted_ = false;
    if (afterConnect_) {
        try {
            afterConnect_(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::close() {
    // Closing a data set detaches it, so walk a copy.
    const std::vector<Query*> open = dataSets_;
    for (Query* q : open)
        q->close();
    dataSets_.clear();
    if (!connection_)
        return;
    const ConnectionHandle handle = handle_;
    const bool adopted = adopted_;
    connection_.reset();
    handle_ = nullptr;
    adopted_ = false;
    // An own connection's handle is withdrawn even when the connection was lost already.
    if (!adopted) {
        try {
            Engine::instance().disconnect(handle);
        } catch (const DbError&) {
            // Already withdrawn: nothing left to release.
        }
    }
}

void Database::adopt(ConnectionHandle handle) {
    std::shared_ptr<Connection> connection = Engine::instance().connection(handle);
    close();
    connection_ = std::move(connection);
    handle_ = handle;
    adopted_ = true;
}

std::shared_ptr<Connection> Database::connection() {
    if (!connection_)
        open();
    if (!connection_->isOpen())
        throw DbError(
            QStringLiteral("The connection of database '%1' has been closed").arg(databaseName_));
    return connection_;
}

void Database::startTransaction() {
    connection()->beginTransaction();
}

void Database::commit() {
    connection()->commit();
}

void Database::rollback() {
    connection()->rollback();
}

void Database::attachDataSet(Query* query) {
    if (std::find(dataSets_.begin(), dataSets_.end(), query) == dataSets_.end())
        dataSets_.push_back(query);
}

void Database::detachDataSet(Query* query) {
    std::erase(dataSets_, query);
}

} // namespace dbe
