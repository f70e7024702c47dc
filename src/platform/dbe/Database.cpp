/*
 * Gives its users one connection at a time, either opened through the engine from a driver name
 * and parameter list or adopted by handle. connection_, handle_ and adopted_ change together:
 * open() and adopt() fill them and close() resets them. The flag decides whether close() also
 * makes the engine end the session. Open data sets are listed here so that they close before the
 * connection goes. Statements and transactions reach the session through connection(), which opens
 * it on demand.
 */
#include "Database.h"

#include "DbError.h"
#include "Engine.h"
#include "Messages.h"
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
    // The engine keeps plain pointers to the components it can find by alias, so this one must
    // leave the registry before it is gone.
    Engine::instance().unregisterDatabase(this);
}

// The engine compares the current name at each lookup, so a rename needs no new entry. An empty
// alias takes the component out of the registry.
void Database::setDatabaseName(const QString& alias) {
    databaseName_ = alias;
    if (alias.isEmpty())
        Engine::instance().unregisterDatabase(this);
    else
        Engine::instance().registerDatabase(this);
}

// The parameters are read when open() passes them to the engine, so a change during a session
// would not reach it.
void Database::setParams(ParamList params) {
    if (isConnected())
        throw DbError(
            localized(
                "Os parâmetros do banco de dados '%1' não podem ser alterados enquanto ele está "
                "conectado.",
                "Los parámetros de la base de datos '%1' no se pueden cambiar mientras "
                "está conectada.",
                "Cannot change the parameters of database '%1' while it is connected.")
                .arg(databaseName_));
    params_ = std::move(params);
}

void Database::open() {
    if (isConnected())
        return;
    if (driverName_.isEmpty())
        throw DbError(localized("O banco de dados '%1' não tem driver definido.",
                                "La base de datos '%1' no tiene controlador definido.",
                                "Database '%1' has no driver.")
                          .arg(databaseName_));
    Engine& engine = Engine::instance();
    const ConnectionHandle handle = engine.connect(driverName_, params_);
    setConnection(engine.connection(handle));
    handle_ = handle;
    adopted_ = false;
    // The hook runs with the component already connected, so it can use the new session. If it
    // throws, the connection is closed again and the caller gets the hook's own error.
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
    // The members are reset before the engine is called, so the component already counts as
    // disconnected whatever the driver does while closing.
    const ConnectionHandle handle = handle_;
    const bool adopted = adopted_;
    setConnection(nullptr);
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

// The handle is looked up before close(), so an unknown or closed handle throws while the present
// connection is still untouched.
void Database::adopt(ConnectionHandle handle) {
    std::shared_ptr<Connection> connection = Engine::instance().connection(handle);
    close();
    setConnection(std::move(connection));
    handle_ = handle;
    adopted_ = true;
}

// Each change of connection_ goes through here, because cancel() may be copying the pointer on
// another thread at that moment.
void Database::setConnection(std::shared_ptr<Connection> connection) {
    const std::lock_guard lock(connectionMutex_);
    connection_ = std::move(connection);
}

void Database::cancel() {
    std::shared_ptr<Connection> target;
    {
        // The lock covers only the copy. The driver is called without it, and the shared copy
        // keeps the connection object alive if close() runs meanwhile.
        const std::lock_guard lock(connectionMutex_);
        target = connection_;
    }
    if (target)
        target->cancel();
}

std::shared_ptr<Connection> Database::connection() {
    if (!connection_)
        open();
    // A session that has ended is reported, not reopened: connection_ is still set, so open()
    // would return at once. close() must come first.
    if (!connection_->isOpen())
        throw DbError(localized("A conexão do banco de dados '%1' foi fechada.",
                                "La conexión de la base de datos '%1' fue cerrada.",
                                "The connection of database '%1' has been closed.")
                          .arg(databaseName_));
    return connection_;
}

// Like commit() and rollback(), this goes through connection(), so it throws when the session has
// ended.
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

// Does nothing for a query that is not listed, so detaching twice does no harm.
void Database::detachDataSet(Query* query) {
    std::erase(dataSets_, query);
}

} // namespace dbe
