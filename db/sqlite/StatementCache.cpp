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
    case CachedQuery::MarkedDayCorrections:
        // Each marked day of the account: its movements' net less the stored one. A day's
        // movements are the texts from the day up to the day followed by 'Z'.
        return "SELECT p.dia,"
               "       coalesce((SELECT round(sum(CASE e.tipo WHEN 'C' THEN m.valor"
               "                                             ELSE -m.valor END), 2)"
               "                   FROM kavro_fin.movimento_bancario m"
               "                   JOIN kavro_fin.especie_movimento e"
               "                     ON e.codigo_especie_movimento = m.codigo_especie_movimento"
               "                  WHERE m.sequencial_conta_corrente = ?1"
               "                    AND m.data >= p.dia AND m.data < p.dia || 'Z'), 0)"
               "       - coalesce((SELECT s.movimento FROM kavro_fin.saldo_diario s"
               "                    WHERE s.sequencial_conta_corrente = ?1"
               "                      AND s.data = p.dia), 0)"
               "  FROM (SELECT DISTINCT dia FROM kavro_fin.fluxo_caixa_pendente) p"
               " ORDER BY p.dia";
    }
    return nullptr;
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

} // namespace kavro::sqlite_server
