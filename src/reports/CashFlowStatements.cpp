#include "reports/CashFlowStatements.h"

#include "reports/CashFlowStatementParts.h"

#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <tuple>

// The movement classification (origin, reported item, the item that decides the closing line,
// company, local company, species) is written in three more places, kept in agreement by tests:
//   CashFlowDrillDownStatements.cpp  the drill-down's rows behind each printed figure; its
//       filters, origins and item lists come from CashFlowStatementParts, as here
//       (CashFlowDrillDownTest.EveryPrintedFigureIsTheSumOfItsRows)
//   db/schema/sql/sqlite/001_resumo_fluxo_caixa_dia.sql and .../postgres/... the view
//       kavro_fin.fluxo_caixa_movimento that sums the day summary, one text on both servers
//       (ClassificationViewTest.BothServersViewsAreOneText); the summary's figures equal those of
//       the branches below (CashFlowReadingTest.TheDaySummaryFollowsEveryChangeToTheMovements)
//
// The statements are assembled once from the fragments below. Where the two servers need
// different text, both variants stand side by side; a fragment written once is the same on both.
//
// Dates: SQLite keeps them as ISO texts and binds date parameters as 'YYYY-MM-DD', so text
// comparison orders them and a movement that carries a time of day sorts after its day's date,
// exactly as a date-time after midnight does on the server. PostgreSQL binds dates as date and
// integers as int8.

namespace cashflow {
namespace {

using data::Dialect;
using data::DialectSql;

constexpr int daysPerFortnight = 15;

// One select-list entry per day column: make(k) for k = 1..15, joined by commas.
QString dayColumns(const std::function<QString(int)>& make, const QString& separator = {}) {
    QStringList columns;
    for (int k = 1; k <= daysPerFortnight; ++k)
        columns << make(k);
    return columns.join(separator.isEmpty() ? QStringLiteral(",\n       ") : separator);
}

QString sumOfDays(const QString& alias) {
    return dayColumns(
        [&](int k) { return QStringLiteral("coalesce(%1.data_%2, 0)").arg(alias).arg(k); },
        QStringLiteral(" + "));
}

// ---- filters shared by every movement branch ------------------------------------------------

const DialectSql& periodEnd = parts::periodEnd();

// Where fortnights start: day 0 of fortnight n is the initial date plus 15 n days.
QString fortnightStart(Dialect dialect, const QString& fortnight) {
    if (dialect == Dialect::Sqlite)
        return QStringLiteral("date(:data_inicial, printf('%+d days', %1 * 15))").arg(fortnight);
    return QStringLiteral("(:data_inicial + %1::int * 15)").arg(fortnight);
}

QString fortnightEnd(Dialect dialect, const QString& fortnight) {
    if (dialect == Dialect::Sqlite)
        return QStringLiteral("date(:data_inicial, printf('%+d days', %1 * 15 + 15))")
            .arg(fortnight);
    return QStringLiteral("(:data_inicial + (%1::int * 15 + 15))").arg(fortnight);
}

const QString firstFortnight = QStringLiteral(":quinzena_inicial");
const QString lastFortnight = QStringLiteral(":quinzena_final");

// The closing line counts only movements whose own classification item is a cash-flow item
// (for bank movements the history's, for payments the title's); every movement row says whether
// it is one, so the report and the closing line come from one reading of the movements.
QString cashItemFlag(const QString& column) {
    return QStringLiteral("CASE WHEN %1 IN %2 THEN 1 ELSE 0 END caixa")
        .arg(column, parts::cashItems());
}

// Which movements a statement reads: the whole period, or the fortnights
// :quinzena_inicial to :quinzena_final of it together with, only when rows without item can
// reach the report, the period's earlier rows without item, whose running sum those rows show.
// Rows without item take the item 1000000, which the item list holds only when the
// classification table has a cash-flow item 1000000 (or -8000000, shifted by 9000000). Each
// part has one pair of bounds, so the date index reads no other days.
enum class Range { Period, Fortnights, EarlierWithoutItem };

// Which days of a range a branch over the movement tables reads: all of them, or only those the
// day summary has marked as not summed yet (kavro_fin.fluxo_caixa_pendente), whose rows the
// summary may not hold as they are now.
enum class Days { All, Marked };

const QString item1000000Listed =
    QStringLiteral("EXISTS (SELECT 1 FROM kavro_ger.empenho\n"
                   "        WHERE codigo_empenho IN (1000000, -8000000)\n"
                   "          AND fluxo_caixa = 1)");

QString rangeFilter(Dialect dialect, Range range) {
    const bool sqlite = dialect == Dialect::Sqlite;
    switch (range) {
    case Range::Period:
        return parts::periodFilter().in(dialect);
    case Range::Fortnights:
        if (sqlite)
            return QStringLiteral("   AND m.data >= ") + fortnightStart(dialect, firstFortnight) +
                   QStringLiteral("\n   AND m.data < min(") + periodEnd.sqlite +
                   QStringLiteral(",\n                    ") +
                   fortnightEnd(dialect, lastFortnight) + QStringLiteral(")\n");
        return QStringLiteral("   AND m.data >= ") + fortnightStart(dialect, firstFortnight) +
               QStringLiteral("\n   AND m.data < ") + fortnightEnd(dialect, lastFortnight) +
               QStringLiteral("\n   AND m.data <= ") + periodEnd.postgres + QStringLiteral("\n");
    case Range::EarlierWithoutItem:
        // SQLite would test a constant condition on every row of the range, so there it closes
        // the range instead; PostgreSQL tests it once.
        if (sqlite)
            return QStringLiteral("   AND m.data >= :data_inicial\n"
                                  "   AND m.data < min(") +
                   periodEnd.sqlite + QStringLiteral(",\n                    CASE WHEN ") +
                   item1000000Listed + QStringLiteral("\n                         THEN ") +
                   fortnightStart(dialect, firstFortnight) +
                   QStringLiteral(" ELSE :data_inicial END)\n");
        return QStringLiteral("   AND m.data >= :data_inicial\n"
                              "   AND m.data < ") +
               fortnightStart(dialect, firstFortnight) + QStringLiteral("\n   AND m.data <= ") +
               periodEnd.postgres + QStringLiteral("\n   AND ") + item1000000Listed +
               QStringLiteral("\n");
    }
    return {};
}

// Each part of a reading has its own bounds of movement keys (bound by the data sets, see
// sqlIntervaloMovimentos and sqlIntervaloMovimentosQuinzenas): the period's for a whole reading,
// the fortnights' own and the earlier days' own for a reading of some fortnights, so that the
// servers, which read the movements and their settlements by key, read no other days. Said again
// on a settlement table, a movement's bounds change no result (a settlement joins a movement of
// the part by that key) but let the server read only the settlements of those keys instead of
// the whole table: keys grow with the dates they are written for, so the bounds follow the days.
QString keyRange(const QString& alias, Range range, Days days) {
    // The marked days are read in the same statement as the summary, so one snapshot keeps
    // their branches together without key bounds.
    if (days == Days::Marked)
        return QStringLiteral("%1.sequencial_movimento_bancario IS NOT NULL").arg(alias);
    const QLatin1String part = range == Range::Fortnights           ? QLatin1String("_quinzenas")
                               : range == Range::EarlierWithoutItem ? QLatin1String("_anteriores")
                                                                    : QLatin1String("");
    return QStringLiteral("%1.sequencial_movimento_bancario BETWEEN :movimento_inicial%2"
                          " AND :movimento_final%2")
        .arg(alias, part);
}

// The marked days of the period, each once (marks may repeat).
QString markedDays() {
    return QStringLiteral("SELECT DISTINCT p.dia FROM kavro_fin.fluxo_caixa_pendente p\n"
                          "         WHERE p.dia >= :data_inicial AND p.dia <= :data_final");
}

// `reportedItem` is the branch's classification item.
QString scopeFilter(Dialect dialect, Range range, Days days, const QString& reportedItem) {
    // The movements keyed when the run read the period's keys: every branch reads the same
    // movements, so one written meanwhile is left out of the run rather than taken for a bank
    // statement row whose settlement lies outside the key range.
    QString filter = rangeFilter(dialect, range) + QStringLiteral("   AND ") +
                     keyRange(QStringLiteral("m"), range, days) + QStringLiteral("\n");
    if (range == Range::EarlierWithoutItem)
        filter += QStringLiteral("   AND ") + reportedItem + QStringLiteral(" IS NULL\n");
    // Without a marked day PostgreSQL skips the branch whole (a one-time filter) instead of
    // building the hashes of every settlement table to find out that no movement joins a day.
    if (days == Days::Marked && dialect == Dialect::Postgres)
        filter += QStringLiteral("   AND EXISTS (SELECT 1 FROM kavro_fin.fluxo_caixa_pendente p\n"
                                 "                WHERE p.dia >= :data_inicial"
                                 " AND p.dia <= :data_final)\n");
    if (days == Days::Marked && dialect == Dialect::Sqlite)
        filter += QStringLiteral(
                      "   AND m.data >= (SELECT min(p.dia) FROM kavro_fin.fluxo_caixa_pendente p\n"
                      "                   WHERE p.dia >= :data_inicial AND p.dia <= :data_final)\n"
                      "   AND m.data < (SELECT date(max(p.dia), '+1 day')\n"
                      "                   FROM kavro_fin.fluxo_caixa_pendente p\n"
                      "                  WHERE p.dia >= :data_inicial AND p.dia <= :data_final)\n"
                      "   AND substr(m.data, 1, 10) IN (") +
                  markedDays() + QStringLiteral(")\n");
    return filter;
}

QString commonFilters(Dialect dialect, Range range, Days days, const QString& companyColumn,
                      const QString& reportedItem) {
    return scopeFilter(dialect, range, days, reportedItem) + parts::speciesFilter().in(dialect) +
           parts::boundCompanyFilter(dialect, companyColumn);
}

// The bank movements a branch starts from. For the marked days the days lead, so that a
// database with few marks reads few movements. PostgreSQL joins them by an equality on the day:
// joined by a range, it would take the days as the inner side of a nested loop and test every
// movement of the period against every day; hashed, each movement looks its day up once, and an
// empty list of days ends the join before any movement is read. SQLite, told to take the days
// first, would still put the history or species table before the movements and build an index
// on the whole movement table for each run; it reads the movements between the first and the
// last marked day by the date index instead (see scopeFilter).
QString movementsFrom(Dialect dialect, Days days) {
    if (days == Days::All || dialect == Dialect::Sqlite)
        return QStringLiteral("  FROM kavro_fin.movimento_bancario m\n");
    return QStringLiteral("  FROM kavro_fin.movimento_bancario m\n  JOIN (") + markedDays() +
           QStringLiteral(") d\n    ON d.dia = CAST(m.data AS date)\n");
}

// ---- layer 1: the five movement branches ----------------------------------------------------

// Bank movements that no receipt, payment or cheque settlement refers to: the bank statement
// rows proper (no transfer flag, no counterpart) and the transfers (a flag or a counterpart).
// Both give the same columns under the same origin, so one pass over the movements reads them;
// a row that is neither (an unset flag) is left out, as each of the two would leave it out.
QString bankStatementBranch(Dialect dialect, Range range, Days days) {
    return QStringLiteral(
               "SELECT 'Extrato Bancário' origem, e.tipo, m.data, m.codigo_empenho, m.valor,\n"
               "       ") +
           cashItemFlag(QStringLiteral("h.codigo_empenho")) + QStringLiteral("\n") +
           movementsFrom(dialect, days) +
           QStringLiteral("  JOIN kavro_fin.historico_bancario h\n"
                          "    ON h.codigo_historico_bancario = m.codigo_historico\n"
                          "  JOIN kavro_fin.especie_movimento e\n"
                          "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n"
                          " WHERE ") +
           parts::notSettled([&](const QString& alias) { return keyRange(alias, range, days); }) +
           parts::bankStatementOrTransfer() +
           commonFilters(dialect, range, days, QStringLiteral("m.codigo_empresa"),
                         QStringLiteral("m.codigo_empenho"));
}

// The net payment apportioned to each cost line by the line's share of the title value; a title
// without cost lines keeps the whole payment, without a classification item.
QString paymentsBranch(Dialect dialect, Range range, Days days) {
    return QStringLiteral("SELECT ") + parts::titleOrigin(QStringLiteral("Pagamentos")) +
           QStringLiteral(" origem,\n"
                          "       e.tipo, m.data, c.codigo_empenho,\n"
                          "       ") +
           parts::apportionedPayment() + QStringLiteral(" valor,\n       ") +
           cashItemFlag(QStringLiteral("t.codigo_empenho")) + QStringLiteral("\n") +
           movementsFrom(dialect, days) + parts::paymentJoins() + QStringLiteral(" WHERE ") +
           keyRange(QStringLiteral("p"), range, days) + QStringLiteral("\n") +
           commonFilters(dialect, range, days, QStringLiteral("t.codigo_empresa"),
                         QStringLiteral("c.codigo_empenho")) +
           parts::localCompanyFilter(QStringLiteral("t"));
}

QString receiptsBranch(Dialect dialect, Range range, Days days) {
    return QStringLiteral("SELECT ") + parts::titleOrigin(QStringLiteral("Recebimentos")) +
           QStringLiteral(" origem,\n"
                          "       e.tipo, m.data, t.codigo_empenho, r.valor_liquido valor,\n"
                          "       ") +
           cashItemFlag(QStringLiteral("t.codigo_empenho")) + QStringLiteral("\n") +
           movementsFrom(dialect, days) + parts::receiptJoins() + QStringLiteral(" WHERE ") +
           keyRange(QStringLiteral("r"), range, days) + QStringLiteral("\n") +
           commonFilters(dialect, range, days, QStringLiteral("t.codigo_empresa"),
                         QStringLiteral("t.codigo_empenho")) +
           parts::localCompanyFilter(QStringLiteral("t"));
}

QString chequeBranch(Dialect dialect, Range range, Days days) {
    return QStringLiteral("SELECT 'Recebimentos' origem, e.tipo, m.data, c.codigo_empenho,\n"
                          "       r.valor_liquido valor,\n"
                          "       ") +
           cashItemFlag(QStringLiteral("c.codigo_empenho")) + QStringLiteral("\n") +
           movementsFrom(dialect, days) + parts::chequeJoins() + QStringLiteral(" WHERE ") +
           keyRange(QStringLiteral("r"), range, days) + QStringLiteral("\n") +
           commonFilters(dialect, range, days, QStringLiteral("c.codigo_empresa"),
                         QStringLiteral("c.codigo_empenho")) +
           parts::localCompanyFilter(QStringLiteral("c"));
}

// The same rows from the database's summary of them by day (kavro_fin.fluxo_caixa_dia), which
// keeps each branch's classification, company, local company (none for bank statement rows,
// which no local company filters), species and the item that decides the closing line, summed
// by the movements' date. Only what a run chooses is left to filter here.
// A summary row counts only where its day has no mark: a marked day's rows may be stale or not
// summed yet, and the movement tables give them instead (see movementBranches).
QString unmarkedDay(Dialect dialect) {
    return (dialect == Dialect::Sqlite ? QStringLiteral("   AND substr(m.data, 1, 10) NOT IN (")
                                       : QStringLiteral("   AND m.data::date NOT IN (")) +
           markedDays() + QStringLiteral(")\n");
}

QString daySummaryBranch(Dialect dialect, Range range) {
    return QStringLiteral("SELECT m.origem, e.tipo, m.data, m.codigo_empenho, m.valor,\n"
                          "       ") +
           cashItemFlag(QStringLiteral("m.empenho_caixa")) + QStringLiteral("\n") +
           QStringLiteral("  FROM kavro_fin.fluxo_caixa_dia m\n"
                          "  JOIN kavro_fin.especie_movimento e\n"
                          "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n"
                          " WHERE 1 = 1\n") +
           rangeFilter(dialect, range) +
           (range == Range::EarlierWithoutItem ? QStringLiteral("   AND m.codigo_empenho IS NULL\n")
                                               : QString()) +
           unmarkedDay(dialect) + parts::speciesFilter().in(dialect) +
           parts::boundCompanyFilter(dialect, QStringLiteral("m.codigo_empresa")) +
           QStringLiteral("   AND (m.extrato = 1 OR :empresa_local = 0\n"
                          "        OR m.codigo_empresa_local = :empresa_local)\n");
}

// ---- layers 2 and 3 -------------------------------------------------------------------------

QString rawBranches(Dialect dialect, Range range, Days days) {
    QString branches = bankStatementBranch(dialect, range, days) + QStringLiteral("UNION ALL\n") +
                       paymentsBranch(dialect, range, days) + QStringLiteral("UNION ALL\n") +
                       receiptsBranch(dialect, range, days) + QStringLiteral("UNION ALL\n") +
                       chequeBranch(dialect, range, days);
    // SQLite would otherwise reach the marked days' movements through an index it builds on
    // their species over the whole table; the unary plus leaves it the date index, day by day.
    if (dialect == Dialect::Sqlite && days == Days::Marked)
        branches.replace(
            QStringLiteral("ON e.codigo_especie_movimento = m.codigo_especie_movimento"),
            QStringLiteral("ON e.codigo_especie_movimento = +m.codigo_especie_movimento"));
    return branches;
}

// From the summary, the unmarked days' rows and the marked days' movements as they are now, in
// one statement: one snapshot of both, so a day being summed or written meanwhile is read once,
// either way, and nothing waits for or writes to the summary.
QString movementBranches(Dialect dialect, Range range, MovementSource source) {
    if (source == MovementSource::DaySummary)
        return daySummaryBranch(dialect, range) + QStringLiteral("UNION ALL\n") +
               rawBranches(dialect, range, Days::Marked);
    return rawBranches(dialect, range, Days::All);
}

// What one statement reads of the movements.
enum class Reading {
    Period,    // every fortnight of the period
    Fortnights // the fortnights :quinzena_inicial to :quinzena_final
};

QString layer1(Dialect dialect, Reading reading, MovementSource source) {
    if (reading == Reading::Period)
        return movementBranches(dialect, Range::Period, source);
    return movementBranches(dialect, Range::Fortnights, source) + QStringLiteral("UNION ALL\n") +
           movementBranches(dialect, Range::EarlierWithoutItem, source);
}

// The session's own table of the movements a run reads, grouped by origin, item and day (layer
// 2): the report and the closing line both read it, so the movement tables are read once per
// run (or once per range of fortnights). `valor` sums every movement, `valor_caixa` only those
// of cash-flow items, and `caixa` tells whether the group has any of these. It is a temporary
// table of the connection, made anew for each reading: PostgreSQL may read for CREATE TABLE AS
// with a parallel plan (not for INSERT), and SQLite keeps the values as read (the columns take
// no affinity that would change them: dates stay texts, sums stay what sum() gave).
const DialectSql periodTable{QStringLiteral("temp.kavro_movimento_periodo"),
                             QStringLiteral("pg_temp.kavro_movimento_periodo")};

const QString signedValue = QStringLiteral("CASE WHEN tipo = 'C' THEN valor ELSE -valor END");

QString periodRows(Dialect dialect, Reading reading, MovementSource source) {
    return QStringLiteral("SELECT origem, codigo_empenho, data,\n"
                          "       sum(") +
           signedValue +
           QStringLiteral(") valor,\n"
                          "       sum(CASE WHEN caixa = 1 THEN ") +
           signedValue +
           QStringLiteral(" END) valor_caixa,\n"
                          "       max(caixa) caixa\n"
                          "  FROM (\n") +
           layer1(dialect, reading, source) +
           QStringLiteral(") movimento\n"
                          " WHERE valor > 0\n"
                          " GROUP BY origem, codigo_empenho, data\n");
}

QString fillPeriodTable(Dialect dialect, Reading reading, MovementSource source) {
    return QStringLiteral("CREATE TEMPORARY TABLE kavro_movimento_periodo AS\n") +
           periodRows(dialect, reading, source);
}

// Where the report and the closing line read the period's rows from: the session's table, or,
// where the connection may not write (a read-only login, a standby, which cannot even make a
// temporary table), the same rows computed within the statement.
struct PeriodRowsFrom {
    PeriodRows rows;
    MovementSource source;
};

// The table name the statement reads, and the text that goes before its SELECT.
QString periodRowsName(Dialect dialect, PeriodRows rows) {
    return rows == PeriodRows::SessionTable ? periodTable.in(dialect)
                                            : QStringLiteral("kavro_movimento_periodo");
}

QString periodRowsPrefix(Dialect dialect, Reading reading, PeriodRowsFrom from) {
    if (from.rows == PeriodRows::SessionTable)
        return {};
    return QStringLiteral("WITH kavro_movimento_periodo AS (\n") +
           periodRows(dialect, reading, from.source) + QStringLiteral(")\n");
}

// Whose figures a statement reads from the period's table.
enum class Figures {
    Report, // every movement
    Closing // the closing line's: movements of cash-flow items only
};

// Rows without a classification item take the item 1000000 and, in place of their own value,
// the sum of the values of the earlier rows without item (by date); the item list has no 1000000
// of its own, so they are only reported when the classification table holds one.
// `coluna` is the day column (1..15) of a whole date, null for a date-time after midnight.
const DialectSql earlierRowsOrder{QStringLiteral("ORDER BY data, origem"),
                                  QStringLiteral("ORDER BY data, origem COLLATE \"C\"")};

QString classifiedMovements(Dialect dialect, Figures figures, PeriodRows rows) {
    const QString table = periodRowsName(dialect, rows);
    const QString grouped =
        figures == Figures::Report
            ? QStringLiteral("SELECT origem, codigo_empenho, data, valor FROM ") + table +
                  QStringLiteral("\n")
            : QStringLiteral("SELECT origem, codigo_empenho, data, valor_caixa valor FROM ") +
                  table + QStringLiteral("\n WHERE caixa = 1\n");
    return QStringLiteral("SELECT origem, coalesce(codigo_empenho, 1000000) codigo_empenho, data,\n"
                          "       CASE WHEN codigo_empenho IS NULL\n"
                          "            THEN coalesce(sum(valor) OVER (PARTITION BY codigo_empenho\n"
                          "                     ") +
           earlierRowsOrder.in(dialect) +
           QStringLiteral("\n"
                          "                     ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),"
                          " 0)\n"
                          "            ELSE valor END valor,\n") +
           parts::fortnightAndColumn().in(dialect) + QStringLiteral("  FROM (\n") + grouped +
           QStringLiteral(") agrupado\n");
}

// ---- layer 4: classification items and groups -----------------------------------------------

QString pivotColumns() {
    return dayColumns([](int k) {
        return QStringLiteral("sum(CASE x.coluna WHEN %1 THEN x.valor END) data_%1").arg(k);
    });
}

QString classifiedJoin(Dialect dialect, Figures figures, PeriodRows rows) {
    return QStringLiteral("  FROM (\n") + classifiedMovements(dialect, figures, rows) +
           QStringLiteral(") x\n"
                          "  JOIN (\n") +
           parts::itemList() +
           QStringLiteral(") e ON e.codigo_empenho = x.codigo_empenho\n"
                          "  JOIN (\n") +
           parts::groupList() +
           QStringLiteral(") g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho\n");
}

// ---- the statements -------------------------------------------------------------------------

const DialectSql textOrder{QString(), QStringLiteral(" COLLATE \"C\"")};

// The earlier rows without item that a range of fortnights reads for its running sums are not
// its own rows.
QString ownFortnights(Reading reading) {
    return reading == Reading::Fortnights
               ? QStringLiteral(" WHERE x.quinzena BETWEEN :quinzena_inicial AND :quinzena_final\n")
               : QString();
}

QString relatorio(Dialect dialect, Reading reading, PeriodRowsFrom from) {
    const QString layer4 =
        QStringLiteral("SELECT '1 - Relatório' quebra, g.ordem, g.descricao_tipo, x.origem,\n"
                       "       g.codigo_grupo_empenho, g.descricao descricao_grupo,\n"
                       "       e.codigo_empenho, e.descricao, x.quinzena,\n"
                       "       ") +
        pivotColumns() + QStringLiteral("\n") +
        classifiedJoin(dialect, Figures::Report, from.rows) + ownFortnights(reading) +
        QStringLiteral(" GROUP BY x.quinzena, g.descricao_tipo, g.ordem, x.origem,\n"
                       "          g.codigo_grupo_empenho, g.descricao, e.codigo_empenho,\n"
                       "          e.descricao\n");
    return periodRowsPrefix(dialect, reading, from) +
           QStringLiteral("SELECT r.quebra \"QUEBRA\", r.ordem \"ORDEM\",\n"
                          "       r.descricao_tipo \"DESCRICAO_TIPO\", r.origem \"ORIGEM\",\n"
                          "       r.codigo_grupo_empenho \"CODIGO_GRUPO_EMPENHO\",\n"
                          "       r.descricao_grupo \"DESCRICAO_GRUPO\",\n"
                          "       r.codigo_empenho \"CODIGO_EMPENHO\", r.descricao \"DESCRICAO\",\n"
                          "       r.quinzena \"QUINZENA\",\n"
                          "       ") +
           dayColumns([](int k) { return QStringLiteral("r.data_%1 \"DATA_%1\"").arg(k); }) +
           QStringLiteral(",\n       ") + sumOfDays(QStringLiteral("r")) +
           QStringLiteral(" \"TOTAL\",\n"
                          "       :data_inicial \"P_DATA_INICIAL\", :data_final \"P_DATA_FINAL\"\n"
                          "  FROM (\n") +
           layer4 +
           QStringLiteral(") r\n"
                          " ORDER BY r.quinzena, r.quebra, r.ordem NULLS LAST, r.origem") +
           textOrder.in(dialect) + QStringLiteral(", r.codigo_grupo_empenho, r.codigo_empenho\n");
}

// Day k of the fortnight :quinzena, computed once per statement.

const DialectSql balanceTimesIndex{
    QStringLiteral("kavro_saldo_anterior(c.sequencial_conta_corrente, d.dia_%1)\n"
                   "       * kavro_valor_indice(c.codigo_indice, d.dia_%1) data_%1"),
    QStringLiteral("kavro_fin.saldo_anterior(c.sequencial_conta_corrente, d.dia_%1)\n"
                   "       * kavro_fin.valor_indice(c.codigo_indice, d.dia_%1) data_%1")};

// One row per bank account in the cash flow: its balance at the end of each day of the
// fortnight, in the national currency.
QString accountBalances(Dialect dialect) {
    return QStringLiteral("SELECT :quinzena quinzena,\n"
                          "       ") +
           parts::accountNumber(QStringLiteral("c")) +
           QStringLiteral(" numero_conta,\n"
                          "       c.nome_conta, c.sequencial_conta_corrente, c.codigo_indice,\n"
                          "       ") +
           dayColumns([&](int k) { return balanceTimesIndex.in(dialect).arg(k); }) +
           QStringLiteral(
               "\n"
               "  FROM kavro_fin.conta_corrente c\n"
               "  JOIN kavro_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia\n"
               " CROSS JOIN (SELECT ") +
           dayColumns(
               [&](int k) {
                   return parts::dayOfFortnight().in(dialect).arg(k - 1) +
                          QStringLiteral(" dia_%1").arg(k);
               },
               QStringLiteral(",\n                     ")) +
           QStringLiteral(") d\n"
                          " WHERE c.incide_fluxo = 1\n"
                          "   AND c.ativa = 'S'\n") +
           parts::boundCompanyFilter(dialect, QStringLiteral("c.codigo_empresa")) +
           parts::fortnightInPeriod().in(dialect);
}

QString saldo(Dialect dialect) {
    return QStringLiteral("SELECT s.numero_conta \"NUMERO_CONTA\", s.nome_conta \"DESCRICAO\",\n"
                          "       s.quinzena \"QUINZENA\",\n"
                          "       ") +
           dayColumns([](int k) { return QStringLiteral("s.data_%1 \"DATA_%1\"").arg(k); }) +
           QStringLiteral(",\n       ") + sumOfDays(QStringLiteral("s")) +
           QStringLiteral(" \"TOTAL\"\n"
                          "  FROM (\n") +
           accountBalances(dialect) +
           QStringLiteral(") s\n"
                          " ORDER BY s.quinzena, s.nome_conta") +
           textOrder.in(dialect) + QStringLiteral("\n");
}

// The closing line's movements of every fortnight of the period (or of a range of them), one row
// per fortnight that has any. PostgreSQL gives the exact decimal texts, which the closing line
// binds back, so its arithmetic stays in numeric.
QString movimentoQuinzenas(Dialect dialect, Reading reading, PeriodRowsFrom from) {
    const QString asText = dialect == Dialect::Postgres ? QStringLiteral("::text") : QString();
    return periodRowsPrefix(dialect, reading, from) +
           QStringLiteral("SELECT v.quinzena \"QUINZENA\",\n       ") + dayColumns([&](int k) {
               return QStringLiteral("v.data_%1%2 \"DATA_%1\"").arg(k).arg(asText);
           }) +
           QStringLiteral(",\n       (") + sumOfDays(QStringLiteral("v")) + QStringLiteral(")") +
           asText +
           QStringLiteral(" \"TOTAL\"\n"
                          "  FROM (SELECT x.quinzena,\n"
                          "       ") +
           pivotColumns() + QStringLiteral("\n") +
           classifiedJoin(dialect, Figures::Closing, from.rows) + ownFortnights(reading) +
           QStringLiteral(" GROUP BY x.quinzena) v\n"
                          " ORDER BY v.quinzena\n");
}

// One bound movement value of the closing line: a number on SQLite, the exact decimal text on
// PostgreSQL. Null when the fortnight has no movement that day.
const DialectSql boundMovement{QStringLiteral(":movimento_%1"),
                               QStringLiteral("CAST(:movimento_%1::text AS numeric)")};

QString saldoFinal(Dialect dialect) {
    const QString movement = QStringLiteral("SELECT :quinzena quinzena, ") +
                             dayColumns(
                                 [&](int k) {
                                     return boundMovement.in(dialect).arg(QString::number(k)) +
                                            QStringLiteral(" data_%1").arg(k);
                                 },
                                 QStringLiteral(",\n       ")) +
                             QStringLiteral(",\n       ") +
                             boundMovement.in(dialect).arg(QStringLiteral("total")) +
                             QStringLiteral(" total\n"
                                            " WHERE :movimento_existe = 1\n");
    const QString balances =
        QStringLiteral("SELECT s.quinzena, ") +
        dayColumns([](int k) { return QStringLiteral("s.data_%1").arg(k); }, QStringLiteral(", ")) +
        QStringLiteral(",\n       ") + sumOfDays(QStringLiteral("s")) +
        QStringLiteral(" total\n  FROM (\n") + accountBalances(dialect) + QStringLiteral(") s\n");
    return QStringLiteral("SELECT movimento.quinzena \"QUINZENA\",\n       ") +
           dayColumns([](int k) {
               return QStringLiteral("sum(coalesce(saldo.data_%1, 0)) - "
                                     "coalesce(movimento.data_%1, 0) \"DATA_%1\"")
                   .arg(k);
           }) +
           QStringLiteral(",\n       sum(coalesce(saldo.total, 0)) - coalesce(movimento.total, 0)"
                          " \"TOTAL\"\n"
                          "  FROM (\n") +
           movement +
           QStringLiteral(") movimento\n"
                          "  JOIN (\n") +
           balances +
           QStringLiteral(") saldo ON saldo.quinzena = movimento.quinzena\n"
                          " GROUP BY movimento.quinzena, ") +
           dayColumns([](int k) { return QStringLiteral("movimento.data_%1").arg(k); },
                      QStringLiteral(", ")) +
           QStringLiteral(", movimento.total\n");
}

// The company's display text: "(", the code as two digits behind a blank for the sign, ") "
// and the name. Codes of three or more digits keep all of them.
const QString companyDisplay = QStringLiteral(
    "'( ' || CASE WHEN codigo_empresa BETWEEN 0 AND 9 THEN '0' ELSE '' END || codigo_empresa\n"
    "       || ') ' || razao_social");

} // namespace

const data::DialectSql& sqlEmpresaLocal() {
    static const DialectSql sql = parts::bothDialects([](Dialect dialect) {
        return QStringLiteral(
                   "SELECT l.codigo_empresa \"CODIGO_EMPRESA\", l.razao_social \"RAZAO_SOCIAL\"\n"
                   "  FROM (SELECT codigo_empresa,\n"
                   "               ") +
               companyDisplay +
               QStringLiteral(
                   " razao_social\n"
                   "          FROM kavro_fis.empresa\n"
                   "         WHERE codigo_empresa IN (SELECT codigo_empresa\n"
                   "                                    FROM kavro.empresas_permitidas)\n"
                   "        UNION ALL\n"
                   "        SELECT 0, '<Todas>') l\n"
                   " ORDER BY l.razao_social") +
               textOrder.in(dialect) + QStringLiteral("\n");
    });
    return sql;
}

const data::DialectSql& sqlEmpresa() {
    // The line is compared as typed: the server reads the number out of it.
    static const QString text =
        QStringLiteral("SELECT codigo_empresa \"CODIGO_EMPRESA\",\n"
                       "       ") +
        companyDisplay +
        QStringLiteral(
            " \"RAZAO_SOCIAL\", uf \"UF\"\n"
            "  FROM kavro_fis.empresa\n"
            " WHERE codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)\n"
            "   AND codigo_empresa = :codigo_empresa\n");
    static const DialectSql sql{text, text};
    return sql;
}

namespace {

// One statement per reading and per place of the period's rows, each assembled once.
enum class PeriodStatement { Report, Closing };

// Every variant assembled once, when first asked for.
const DialectSql& periodStatement(PeriodStatement which, Reading reading, PeriodRows rows,
                                  MovementSource source) {
    // A session table needs no source: the fill chose it.
    if (rows == PeriodRows::SessionTable)
        source = MovementSource::MovementTables;
    using Key = std::tuple<PeriodStatement, Reading, PeriodRows, MovementSource>;
    static std::map<Key, DialectSql> made;
    const Key key{which, reading, rows, source};
    auto found = made.find(key);
    if (found == made.end()) {
        const PeriodRowsFrom from{rows, source};
        found = made.emplace(key, parts::bothDialects([&](Dialect dialect) {
                                 return which == PeriodStatement::Report
                                            ? relatorio(dialect, reading, from)
                                            : movimentoQuinzenas(dialect, reading, from);
                             }))
                    .first;
    }
    return found->second;
}

} // namespace

const data::DialectSql& sqlRelatorio(PeriodRows rows, MovementSource source) {
    return periodStatement(PeriodStatement::Report, Reading::Period, rows, source);
}

const data::DialectSql& sqlRelatorioQuinzenas(PeriodRows rows, MovementSource source) {
    return periodStatement(PeriodStatement::Report, Reading::Fortnights, rows, source);
}

const data::DialectSql& sqlIntervaloMovimentos() {
    // PostgreSQL would answer min() and max() of the key by walking the key index from each end
    // until a movement of the period turns up: for a recent month of a large database, most of
    // the table. The fence (OFFSET 0) makes it read the period through the date index instead,
    // as SQLite does anyway.
    static const DialectSql sql = parts::bothDialects([](Dialect dialect) {
        return QStringLiteral("SELECT min(k.sequencial_movimento_bancario) \"MOVIMENTO_INICIAL\",\n"
                              "       max(k.sequencial_movimento_bancario) \"MOVIMENTO_FINAL\"\n"
                              "  FROM (SELECT m.sequencial_movimento_bancario\n"
                              "          FROM kavro_fin.movimento_bancario m\n"
                              "         WHERE 1 = 1\n") +
               rangeFilter(dialect, Range::Period) +
               (dialect == Dialect::Postgres ? QStringLiteral("        OFFSET 0") : QString()) +
               QStringLiteral(") k\n");
    });
    return sql;
}

// The key bounds of the two parts of a reading of fortnights: its fortnights' movements and the
// earlier days' (see Range). The data sets keep them within the run's bounds.
const data::DialectSql& sqlIntervaloMovimentosQuinzenas() {
    static const DialectSql sql = parts::bothDialects([](Dialect dialect) {
        const auto bounds = [dialect](Range range, const QString& suffix) {
            return QStringLiteral("(SELECT min(k.sequencial_movimento_bancario) inicial,\n"
                                  "        max(k.sequencial_movimento_bancario) final\n"
                                  "   FROM (SELECT m.sequencial_movimento_bancario\n"
                                  "           FROM kavro_fin.movimento_bancario m\n"
                                  "          WHERE 1 = 1\n") +
                   rangeFilter(dialect, range) +
                   (dialect == Dialect::Postgres ? QStringLiteral("         OFFSET 0")
                                                 : QString()) +
                   QStringLiteral(") k) ") + suffix + QStringLiteral("\n");
        };
        return QStringLiteral("SELECT q.inicial \"MOVIMENTO_INICIAL_QUINZENAS\",\n"
                              "       q.final \"MOVIMENTO_FINAL_QUINZENAS\",\n"
                              "       a.inicial \"MOVIMENTO_INICIAL_ANTERIORES\",\n"
                              "       a.final \"MOVIMENTO_FINAL_ANTERIORES\"\n"
                              "  FROM ") +
               bounds(Range::Fortnights, QStringLiteral("q")) + QStringLiteral(" CROSS JOIN ") +
               bounds(Range::EarlierWithoutItem, QStringLiteral("a"));
    });
    return sql;
}

const data::DialectSql& sqlLimpaMovimentoPeriodo() {
    static const DialectSql sql = parts::bothDialects([](Dialect dialect) {
        return QStringLiteral("DROP TABLE IF EXISTS ") + periodTable.in(dialect) +
               QStringLiteral("\n");
    });
    return sql;
}

namespace {

// The four fills of the session's table, each assembled once.
const DialectSql& periodTableFill(Reading reading, MovementSource source) {
    static const auto make = [](Reading r, MovementSource s) {
        return parts::bothDialects([=](Dialect dialect) { return fillPeriodTable(dialect, r, s); });
    };
    static const std::array<DialectSql, 4> fills{
        make(Reading::Period, MovementSource::MovementTables),
        make(Reading::Period, MovementSource::DaySummary),
        make(Reading::Fortnights, MovementSource::MovementTables),
        make(Reading::Fortnights, MovementSource::DaySummary)};
    return fills[size_t(reading == Reading::Fortnights) * 2 +
                 size_t(source == MovementSource::DaySummary)];
}

} // namespace

const data::DialectSql& sqlMovimentoPeriodo(MovementSource source) {
    return periodTableFill(Reading::Period, source);
}

const data::DialectSql& sqlMovimentoPeriodoQuinzenas(MovementSource source) {
    return periodTableFill(Reading::Fortnights, source);
}

const data::DialectSql& sqlResumoDiario() {
    static const DialectSql sql{
        QStringLiteral("SELECT count(*) \"RESUMO\" FROM kavro_fin.sqlite_master\n"
                       " WHERE type = 'table' AND name = 'fluxo_caixa_dia'\n"),
        QStringLiteral("SELECT CASE WHEN to_regclass('kavro_fin.fluxo_caixa_dia') IS NULL\n"
                       "            THEN 0 ELSE 1 END \"RESUMO\"\n")};
    return sql;
}

// Whether the session may not write: a read-only transaction (a login whose default is
// read-only, or the host's own read-only transaction) or a standby server. SQLite keeps the
// session's tables in memory and its temporary tables apart from the database files, so they
// stay writable where the files are not (a read-only folder); only a connection that refuses
// every change (query_only) is read-only here.
const data::DialectSql& sqlSomenteLeitura() {
    static const DialectSql sql{
        QStringLiteral("SELECT query_only \"SOMENTE_LEITURA\" FROM pragma_query_only()\n"),
        QStringLiteral("SELECT CASE WHEN current_setting('transaction_read_only') = 'on'\n"
                       "              OR pg_is_in_recovery() THEN 1 ELSE 0 END "
                       "\"SOMENTE_LEITURA\"\n")};
    return sql;
}

// Sorting and grouping a year of movements takes a few tens of megabytes; PostgreSQL's default
// work memory (4 MB) sends them to disk. The report raises it for its own statements only, when
// the session's is lower, and puts the session's back afterwards (sqlRestauraMemoriaTrabalho).
// SQLite has no such setting.
const data::DialectSql& sqlMemoriaTrabalho() {
    static const DialectSql sql{
        QString(),
        QStringLiteral("SELECT current_setting('work_mem') \"ANTERIOR\",\n"
                       "       CASE WHEN pg_size_bytes(current_setting('work_mem'))\n"
                       "                 < pg_size_bytes('32MB')\n"
                       "            THEN set_config('work_mem', '32MB', false) END \"ATUAL\"\n")};
    return sql;
}

const data::DialectSql& sqlRestauraMemoriaTrabalho() {
    static const DialectSql sql{
        QString(), QStringLiteral("SELECT set_config('work_mem', :anterior, false) \"ATUAL\"\n")};
    return sql;
}

const data::DialectSql& sqlMovimentoQuinzenas(PeriodRows rows, MovementSource source) {
    return periodStatement(PeriodStatement::Closing, Reading::Period, rows, source);
}

const data::DialectSql& sqlMovimentoQuinzenasIntervalo(PeriodRows rows, MovementSource source) {
    return periodStatement(PeriodStatement::Closing, Reading::Fortnights, rows, source);
}

const data::DialectSql& sqlSaldo() {
    static const DialectSql sql = parts::bothDialects(saldo);
    return sql;
}

const data::DialectSql& sqlSaldoFinal() {
    static const DialectSql sql = parts::bothDialects(saldoFinal);
    return sql;
}

} // namespace cashflow
