/*
 * Pairs each kind of libpq handle with the libpq function that releases it, so that a
 * std::unique_ptr frees it on every way out of a scope, exceptions included.
 */
#pragma once

#include <libpq-fe.h>
#include <memory>

namespace dbe::postgres {

// Owning wrappers of the libpq handles.
struct ConnectionCloser {
    void operator()(PGconn* conn) const noexcept { PQfinish(conn); }
};
struct ResultClearer {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
struct CancelFreer {
    void operator()(PGcancel* cancel) const noexcept { PQfreeCancel(cancel); }
};
struct LibpqFree {
    void operator()(void* memory) const noexcept { PQfreemem(memory); }
};

using ConnectionPtr = std::unique_ptr<PGconn, ConnectionCloser>;
using ResultPtr = std::unique_ptr<PGresult, ResultClearer>;
using CancelPtr = std::unique_ptr<PGcancel, CancelFreer>;
// For plain memory that libpq allocated, such as the buffer PQunescapeBytea returns.
template <typename T> using LibpqPtr = std::unique_ptr<T, LibpqFree>;

} // namespace dbe::postgres
