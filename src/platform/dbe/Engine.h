#pragma once

#include "Driver.h"
#include "dbe/ConnectionHandle.h"
#include "dbe/DbeExport.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace dbe {

class Database;

// The engine session shared by everything in the process ("Default"): its drivers, the
// connections it issued handles for, and the database components known by their alias.
class DBE_EXPORT Engine {
public:
    static Engine& instance();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void registerDriver(std::unique_ptr<Driver> driver);
    Driver& driver(const QString& name) const; // without regard to case; throws when unknown
    bool hasDriver(const QString& name) const;

    // Opens a connection through a driver and issues its handle.
    ConnectionHandle connect(const QString& driverName, const ParamList& params);
    // The connection behind a handle; throws for a handle the engine never issued or has closed.
    std::shared_ptr<Connection> connection(ConnectionHandle handle) const;
    bool isValid(ConnectionHandle handle) const;
    // Closes the connection and withdraws its handle.
    void disconnect(ConnectionHandle handle);

    // Alias registry, kept up to date by Database.
    void registerDatabase(Database* database);
    void unregisterDatabase(Database* database);
    Database* findDatabase(const QString& alias) const; // without regard to case
    Database& database(const QString& alias) const;     // throws naming the alias

private:
    Engine();
    ~Engine();

    std::vector<std::unique_ptr<Driver>> drivers_;
    std::map<std::uintptr_t, std::shared_ptr<Connection>> connections_;
    std::uintptr_t nextToken_ = 0x1000;
    std::vector<Database*> databases_;
};

} // namespace dbe
