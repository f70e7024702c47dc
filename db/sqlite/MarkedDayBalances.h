#pragma once

#include "StatementCache.h"

#include <QByteArray>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace kavro::sqlite_server {

// The daily balances (kavro_fin.saldo_diario) are right for every day without a mark in
// kavro_fin.fluxo_caixa_pendente; a marked day's stored net movement may be stale until the
// summing takes the mark. A balance adds, for each marked day up to its own, the movements' net
// less the stored one.
//
// A report asks for a balance once per account and day, so the corrections of an account are
// read once (one pass over its marked days' movements) and kept for as long as nothing in the
// database changed: no write or rollback of this connection, no commit of another one.
class MarkedDayBalances {
public:
    double correctionUpTo(sqlite3* db, StatementCache& statements, sqlite3_int64 account,
                          const QByteArray& day);

    // A rollback (also to a savepoint) takes back writes that neither counter below sees go.
    void forget() noexcept;

private:
    struct Generation {
        sqlite3_int64 changes;
        unsigned dataVersion;
        bool operator==(const Generation&) const = default;
    };
    struct Step {
        QByteArray day;
        double cumulative; // the corrections of the marked days up to this one
    };

    static Generation generationOf(sqlite3* db);
    static std::vector<Step> read(sqlite3* db, StatementCache& statements, sqlite3_int64 account);

    std::optional<Generation> generation_;
    std::unordered_map<sqlite3_int64, std::vector<Step>> byAccount_;
};

} // namespace kavro::sqlite_server
