#pragma once

#include <memory>
#include <sqlite3.h>

namespace dbe::sqlite {

// Owning wrappers of the SQLite C handles.
struct ConnectionCloser {
    // close_v2 defers the close until the last statement is finalized, so the order in which
    // owners let go does not matter.
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};

using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

} // namespace dbe::sqlite
