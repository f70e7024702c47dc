#include "StatementCache.h"

namespace kavro::sqlite_server {
namespace {

constexpr const char* textOf(CachedQuery query) {
    switch (query) {
    case CachedQuery::CompanyPermission:
        return "SELECT 1 FROM kavro.empresas_permitidas WHERE codigo_empresa = ?1";
    case CachedQuery::ClosingBalance:
        // The opening balance plus the account's net movements up to the day; no row for an
        // unknown account.
        return "SELECT c.saldo_inicial"
               "       + coalesce((SELECT sum(s.movimento) FROM kavro_fin.saldo_diario s"
               "                    WHERE s.sequencial_conta_corrente = ?1 AND s.data <= ?2), 0)"
               "  FROM kavro_fin.conta_corrente c WHERE c.sequencial_conta_corrente = ?1";
    case CachedQuery::IndexValue:
        // The last value known on the day; before the first quotation, the first one.
        return "SELECT valor FROM (SELECT valor FROM kavro_fin.cotacao_indice"
               "                    WHERE codigo_indice = ?1 AND data <= ?2"
               "                    ORDER BY data DESC LIMIT 1)"
               " UNION ALL "
               "SELECT valor FROM (SELECT valor FROM kavro_fin.cotacao_indice"
               "                    WHERE codigo_indice = ?1 AND data > ?2"
               "                    ORDER BY data LIMIT 1)";
    }
    return nullptr;
}

int finalizeStatements(unsigned mask, void* cache, void* /*db*/, void* /*unused*/) {
    if (mask == SQLITE_TRACE_CLOSE)
        static_cast<StatementCache*>(cache)->clear();
    return 0;
}

} // namespace

StatementCache::Lease::Lease(Statement* cached, bool* busy)
    : statement_(cached)
    , busy_(busy) {
    *busy_ = true;
}

StatementCache::Lease::Lease(std::unique_ptr<Statement> own)
    : own_(std::move(own))
    , statement_(own_.get()) {}

StatementCache::Lease::~Lease() {
    if (busy_) {
        statement_->reset();
        *busy_ = false;
    }
}

StatementCache::Lease StatementCache::acquire(sqlite3* db, CachedQuery query) {
    Slot& slot = slots_.at(std::size_t(query));
    // A call nested inside another use of the same statement gets a statement of its own
    // rather than resetting the one its caller is still reading.
    if (slot.busy)
        return Lease(std::make_unique<Statement>(db, textOf(query)));
    if (!slot.statement)
        slot.statement = std::make_unique<Statement>(db, textOf(query));
    return Lease(slot.statement.get(), &slot.busy);
}

void StatementCache::clear() noexcept {
    for (Slot& slot : slots_)
        slot.statement.reset();
}

void StatementCache::finalizeOnClose(sqlite3* db) {
    // The close event comes before SQLite checks for open statements, whereas the functions'
    // destructors only run once the connection is already gone.
    if (sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, finalizeStatements, this) != SQLITE_OK)
        failWith(db);
}

} // namespace kavro::sqlite_server
