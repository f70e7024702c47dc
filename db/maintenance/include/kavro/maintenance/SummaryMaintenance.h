#pragma once

// Upkeep of the cash flow's day summary (kavro_fin.fluxo_caixa_dia) and of the daily balances
// (kavro_fin.saldo_diario) on a session of either server: sums the marked days, compares both
// with a full re-sum of the movement tables, rebuilds them. The report never needs any of it to
// be right (it reads the marked days from the movements); a refresh keeps its reading short.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace dbe {
class HostConnection;
}

namespace kavro::maintenance {

struct RefreshResult {
    int daysSummed = 0;
    qint64 balanceRowsFolded = 0; // PostgreSQL's appended balance rows folded into one per day
};

// One day whose stored figures differ from the movement tables'.
struct SummaryDifference {
    enum class Kind { Summary, Balance, BalanceBefore };
    Kind kind;
    QDate day;          // for BalanceBefore: the first day of the period checked
    qint64 account = 0; // balances only
    double stored = 0;  // balances: the stored net movement (summary: unused)
    double fromMovements = 0;
};

struct CheckResult {
    QList<SummaryDifference> differences;
    int markedDays = 0; // waiting for a refresh; read from the movements until then, never stale
    bool clean() const { return differences.isEmpty(); }
};

struct Period {
    std::optional<QDate> from;
    std::optional<QDate> to;
};

class SummaryMaintenance {
public:
    // The session must be able to write the summary: on SQLite with the application role
    // enabled, on PostgreSQL as the schemas' owner or a member of kavro_manutencao. A check only
    // reads. Throws dbe::DbError when the database has no summary (an install from before the
    // schema migrations: kavro-db upgrade).
    explicit SummaryMaintenance(dbe::HostConnection& connection);

    RefreshResult refresh();
    CheckResult check(const Period& period = {});
    RefreshResult rebuild();

    // A readable line for a difference, in the module's language.
    static QString describe(const SummaryDifference& difference);

private:
    bool postgres() const;
    void requireSummary();

    dbe::HostConnection& connection_;
};

} // namespace kavro::maintenance
