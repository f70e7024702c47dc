#pragma once

#include "SqliteUtil.h"

#include <array>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace kavro::sqlite_server {

// The statements the server functions run on every call. A report asks for a balance once per
// account and day, so preparing them anew each time costs more than the lookup itself.
enum class CachedQuery {
    CompanyPermission,
    ClosingBalance,
    IndexValue,
    MarkedDayCorrections,
};

// One connection's prepared statements, kept for as long as the connection lives. Each is
// prepared on first use; SQLite prepares it again by itself when the schema changes.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement in use; when it goes, the statement is reset and its bindings cleared, so no
    // read stays open and no argument leaks into the next call.
    class Lease {
    public:
        Statement& operator*() const { return *statement_; }
        Statement* operator->() const { return statement_; }
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        friend class StatementCache;
        Lease(Statement* cached, bool* busy);
        explicit Lease(std::unique_ptr<Statement> own);

        std::unique_ptr<Statement> own_;
        Statement* statement_;
        bool* busy_ = nullptr;
    };

    Lease acquire(sqlite3* db, CachedQuery query);

    // Finalizes every statement: a connection with statements left open cannot close. The
    // session calls it when the connection starts closing (see registerServerFunctions).
    void clear() noexcept;

private:
    static constexpr std::size_t size = std::size_t(CachedQuery::MarkedDayCorrections) + 1;

    struct Slot {
        std::unique_ptr<Statement> statement;
        bool busy = false;
    };
    std::array<Slot, size> slots_;
};

} // namespace kavro::sqlite_server
