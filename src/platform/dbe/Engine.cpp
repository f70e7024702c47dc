/*
 * Holds the process's drivers, its issued connections and the database components that can be
 * found by alias. connect() lets a driver open a session, files it under a number and returns that
 * number as the handle; connection() and disconnect() turn the handle back into the session. The
 * engine shares ownership of connections, but only points at components, which must sign off
 * before they are destroyed.
 */
#include "Engine.h"

#include "Database.h"
#include "DbError.h"
#include "Messages.h"

#include <algorithm>

namespace dbe {
namespace {

QString invalidHandleMessage() {
    return localized(
        "Identificador de conexão inválido: o mecanismo de banco de dados não o emitiu "
        "ou a conexão já foi encerrada.",
        "Identificador de conexión no válido: el motor de base de datos no lo emitió "
        "o la conexión ya fue cerrada.",
        "Invalid connection handle: the database engine did not issue it or it has "
        "been closed.");
}

} // namespace

// The language guarantees that a local static is built once, even when several threads make the
// first call together.
Engine& Engine::instance() {
    static Engine engine;
    return engine;
}

// The drivers register themselves (DriverRegistration.h).
Engine::Engine() = default;

Engine::~Engine() = default;

// The first driver of a name stays; a later one whose name differs at most in case is destroyed
// here. The pointer must not be null, since its name is read at once.
void Engine::registerDriver(std::unique_ptr<Driver> driver) {
    if (hasDriver(driver->name()))
        return;
    drivers_.push_back(std::move(driver));
}

bool Engine::hasDriver(const QString& name) const {
    return std::any_of(drivers_.begin(), drivers_.end(), [&](const auto& d) {
        return d->name().compare(name, Qt::CaseInsensitive) == 0;
    });
}

// The reference stays good when more drivers register: the vector may move its pointers, but not
// the drivers they own.
Driver& Engine::driver(const QString& name) const {
    for (const auto& d : drivers_) {
        if (d->name().compare(name, Qt::CaseInsensitive) == 0)
            return *d;
    }
    throw DbError(localized("O driver de banco de dados '%1' não está disponível.",
                            "El controlador de base de datos '%1' no está disponible.",
                            "Database driver '%1' is not available.")
                      .arg(name));
}

// The handle is a number dressed as a pointer and must not be dereferenced. Tokens run 0x1000,
// 0x1010, 0x1020 and so on, so none equals the null handle that means "no connection". They are
// not reissued after disconnect(), so an old handle cannot reach a newer session. A driver that
// throws uses up no token.
ConnectionHandle Engine::connect(const QString& driverName, const ParamList& params) {
    std::shared_ptr<Connection> connection = driver(driverName).connect(params);
    const std::uintptr_t token = nextToken_;
    nextToken_ += 0x10;
    connections_.emplace(token, std::move(connection));
    return reinterpret_cast<ConnectionHandle>(token);
}

// Answers without throwing; unknown handles and closed connections both give false.
bool Engine::isValid(ConnectionHandle handle) const {
    const auto it = connections_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it != connections_.end() && it->second->isOpen();
}

// A session that closed by itself keeps its entry until disconnect(), which is why it gets a
// message of its own here.
std::shared_ptr<Connection> Engine::connection(ConnectionHandle handle) const {
    const auto it = connections_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == connections_.end())
        throw DbError(invalidHandleMessage());
    if (!it->second->isOpen())
        throw DbError(localized("Identificador de conexão inválido: a conexão está fechada.",
                                "Identificador de conexión no válido: la conexión está cerrada.",
                                "Invalid connection handle: the connection is closed."));
    return it->second;
}

void Engine::disconnect(ConnectionHandle handle) {
    const auto it = connections_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == connections_.end())
        throw DbError(invalidHandleMessage());
    // The entry is removed before the close, so the handle is withdrawn even if the driver throws.
    // The local pointer keeps the connection alive until then. A second call with the same handle
    // throws.
    std::shared_ptr<Connection> connection = std::move(it->second);
    connections_.erase(it);
    connection->close();
}

void Engine::registerDatabase(Database* database) {
    if (std::find(databases_.begin(), databases_.end(), database) == databases_.end())
        databases_.push_back(database);
}

void Engine::unregisterDatabase(Database* database) {
    std::erase(databases_, database);
}

// If two components carry the same alias, the one registered first is found. Components without an
// alias are skipped, so searching for an empty alias finds nothing.
Database* Engine::findDatabase(const QString& alias) const {
    for (Database* db : databases_) {
        if (!db->databaseName().isEmpty() &&
            db->databaseName().compare(alias, Qt::CaseInsensitive) == 0)
            return db;
    }
    return nullptr;
}

Database& Engine::database(const QString& alias) const {
    if (Database* db = findDatabase(alias))
        return *db;
    throw DbError(
        localized("O apelido de banco de dados '%1' não está definido: nenhum componente de "
                  "banco de dados o utiliza.",
                  "El alias de base de datos '%1' no está definido: ningún componente de "
                  "base de datos lo utiliza.",
                  "Database alias '%1' is not defined: no database component carries it.")
            .arg(alias));
}

} // namespace dbe
