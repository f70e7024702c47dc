/*
 * Keeps two derived tables in step with the bank movements: the daily cash-flow summary and each
 * account's stored net movement per day. Days whose summary is out of date are marked in
 * fluxo_caixa_pendente, and those marks drive the work. The constructor turns away a database
 * without the needed schema, so the other methods can rely on it. refresh works off the marks and
 * rebuild starts again from the movements, through server functions on PostgreSQL and through
 * statements in one transaction on SQLite. check compares stored and computed sums without
 * writing, and describe puts its findings into words.
 */
#include "kavro/maintenance/SummaryMaintenance.h"

#include <QVariant>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <dbe/Messages.h>

namespace kavro::maintenance {
namespace {

// Dates as each server compares them: SQLite keeps ISO texts (a movement's may carry a time, so
// a day runs up to the date followed by 'Z'), PostgreSQL timestamps and dates.
struct Dialect {
    const char* day;       // the day of a column named data
    const char* from;      // first day, parameter :de
    const char* afterLast; // bound after the last day, parameter :ate
    const char* lastDay;   // last day, as a date column compares to it
    // SQLite's stored net movement of a marked day waits for the summing (the balance function
    // reads such a day from the movements); PostgreSQL's is right at every commit.
    bool balancesOfMarkedDaysWait;
};

// Text order does the work here. For a last day of 2024-03-31 the bound is '2024-03-31Z':
// '2024-03-31 10:00' and '2024-03-31T23:59:59' sort below it, because a space and T come before Z,
// while '2024-04-01' sorts above.
constexpr Dialect sqliteDialect{"date(%1)", ":de", ":ate || 'Z'", ":ate", true};
// The parameters arrive as ISO texts, hence the casts. The bound is the following midnight and is
// itself excluded: for 2024-03-31 it is 2024-04-01, so the whole last day is covered whatever the
// time.
constexpr Dialect postgresDialect{"%1::date", "CAST(:de AS date)", "CAST(:ate AS date) + 1",
                                  "CAST(:ate AS date)", false};

// Serves as select list and as GROUP BY on both sides of the comparison, so each column must exist
// in the view of movements and in the summary. Dropping a key would merge groups, and +10 in one
// could then hide -10 in another.
constexpr const char* summaryKeys = "data, extrato, codigo_empresa, codigo_empresa_local,"
                                    " codigo_especie_movimento, origem, codigo_empenho,"
                                    " empenho_caixa";

QString dayOf(const Dialect& d, const QString& column) {
    return QString::fromLatin1(d.day).arg(column);
}

// The summary's rows against the classified movements, row group by row group: a group whose
// stored sum is not the movements' one (or that only one side has) makes its day differ.
QString summaryCheckSql(const Dialect& d) {
    // Movements count as plus and stored sums as minus, so a correct group adds up to zero: 100.00
    // and 50.25 against a stored 150.25 vanish, against 150.00 they leave 0.25 and the day is
    // reported. The limit of half a cent absorbs floating-point noise. Grouping rather than
    // joining also pairs rows whose keys are null and keeps groups found on one side alone. Marked
    // days are left out because their summary is still waiting to be summed.
    const QString keys = QString::fromLatin1(summaryKeys);
    const QString range = QStringLiteral("data >= %1 AND data < %2")
                              .arg(QString::fromLatin1(d.from), QString::fromLatin1(d.afterLast));
    return QStringLiteral("SELECT dia FROM (\n"
                          "  SELECT %1 dia FROM (\n"
                          "    SELECT %2, valor v FROM kavro_fin.fluxo_caixa_movimento WHERE %3\n"
                          "    UNION ALL\n"
                          "    SELECT %2, -valor FROM kavro_fin.fluxo_caixa_dia WHERE %3\n"
                          "  ) linhas\n"
                          "  GROUP BY %2\n"
                          "  HAVING abs(sum(v)) >= 0.005\n"
                          ") dias\n"
                          "WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.fluxo_caixa_pendente p\n"
                          "                   WHERE p.dia = dias.dia)\n"
                          "GROUP BY dia ORDER BY dia")
        .arg(dayOf(d, QStringLiteral("data")), keys, range);
}

// The stored net movement of each account and day against the movements'. `before` compares
// the sums of everything before the period instead, one line per account.
QString balanceCheckSql(const Dialect& d, bool before) {
    // Movements may carry a time and need the excluded upper bound; stored rows are compared by
    // plain date, so their last day is included.
    const QString movementRange =
        before ? QStringLiteral("m.data < %1").arg(QString::fromLatin1(d.from))
               : QStringLiteral("m.data >= %1 AND m.data < %2")
                     .arg(QString::fromLatin1(d.from), QString::fromLatin1(d.afterLast));
    const QString storedRange =
        before ? QStringLiteral("s.data < %1").arg(QString::fromLatin1(d.from))
               : QStringLiteral("s.data >= %1 AND s.data <= %2")
                     .arg(QString::fromLatin1(d.from), QString::fromLatin1(d.lastDay));
    const QString marked =
        QStringLiteral(" NOT IN (SELECT dia FROM kavro_fin.fluxo_caixa_pendente)");
    // Where marked days wait, they must leave both sides. Filtering one side alone would report
    // the whole amount of such a day as a difference.
    const QString movementFilter =
        d.balancesOfMarkedDaysWait
            ? movementRange + QStringLiteral(" AND ") + dayOf(d, QStringLiteral("m.data")) + marked
            : movementRange;
    const QString storedFilter = d.balancesOfMarkedDaysWait
                                     ? storedRange + QStringLiteral(" AND s.data") + marked
                                     : storedRange;
    // A null day puts everything an account has before the period into one group, since GROUP BY
    // treats nulls as equal.
    const QString day = before ? QStringLiteral("NULL") : dayOf(d, QStringLiteral("m.data"));
    const QString storedDay = before ? QStringLiteral("NULL") : QStringLiteral("s.data");
    // Each source fills its own amount and puts 0 in the other, so the outer sums stand side by
    // side. Kind 'C' adds and other kinds subtract: a credit of 200 and a debit of 50 give 150,
    // which yields no line against a stored 150 and the line (account, day, 120, 150) against a
    // stored 120. check reads these four columns by position.
    return QStringLiteral("SELECT conta, dia, sum(gravado), sum(calculado) FROM (\n"
                          "  SELECT m.sequencial_conta_corrente conta, %1 dia, 0 gravado,\n"
                          "         CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END calculado\n"
                          "    FROM kavro_fin.movimento_bancario m\n"
                          "    JOIN kavro_fin.especie_movimento e\n"
                          "      ON e.codigo_especie_movimento = m.codigo_especie_movimento\n"
                          "   WHERE %2\n"
                          "  UNION ALL\n"
                          "  SELECT s.sequencial_conta_corrente, %3, s.movimento, 0\n"
                          "    FROM kavro_fin.saldo_diario s WHERE %4\n"
                          ") linhas\n"
                          "GROUP BY conta, dia HAVING abs(sum(gravado) - sum(calculado)) >= 0.005\n"
                          "ORDER BY conta, dia")
        .arg(day, movementFilter, storedDay, storedFilter);
}

// An open end becomes the earliest or latest four-digit year, so the same SQL serves bounded and
// unbounded periods. Four-digit years also keep text order equal to date order on SQLite.
QVariantMap periodParams(const Period& period) {
    const QString first =
        period.from ? period.from->toString(Qt::ISODate) : QStringLiteral("0001-01-01");
    const QString last =
        period.to ? period.to->toString(Qt::ISODate) : QStringLiteral("9999-12-31");
    return {{QStringLiteral("de"), first}, {QStringLiteral("ate"), last}};
}

// The marked days' range given as values, so that SQLite reads only the movements of that range.
void sumMarkedDays(dbe::HostConnection& connection) {
    // One range covers all marks: with the 3rd, 9th and 20th marked it runs from the 3rd to the
    // 20th. An aggregate without GROUP BY gives one row even over no marks, so the request is then
    // written with null ends.
    connection.execute(
        QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_atualiza (pedido, de, ate)"
                       " SELECT 1, min(dia), max(dia) FROM kavro_fin.fluxo_caixa_pendente"));
}

// The Brazilian format is used whatever the language of the message: 1234.5 becomes 1.234,50.
QString money(double value) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 2);
}

// DISTINCT because a day can carry more than one mark, for example when rebuild marks it again.
int markedDayCount(dbe::HostConnection& connection) {
    return connection
        .execute(QStringLiteral("SELECT count(DISTINCT dia) FROM kavro_fin.fluxo_caixa_pendente"))
        .value(0, 0)
        .toInt();
}

// The marks and the sums they stand for change together or not at all.
template <typename Work> void inTransaction(dbe::HostConnection& connection, Work work) {
    // Begun outside the try, so a transaction that never started is not rolled back. A failing
    // commit does reach the rollback, and the caller gets the original exception.
    connection.beginTransaction();
    try {
        work();
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

} // namespace

SummaryMaintenance::SummaryMaintenance(dbe::HostConnection& connection)
    : connection_(connection) {
    // Throwing here means that no object exists over a database whose tables the later statements
    // would not find.
    requireSummary();
}

bool SummaryMaintenance::postgres() const {
    // Every other driver name is handled as SQLite throughout this class.
    return connection_.driverName() == QLatin1String("POSTGRES");
}

void SummaryMaintenance::requireSummary() {
    // Each of the two conditions adds 1, so only a schema having both the classified movements and
    // the movimento column of the stored balances reaches 2. One that has just one of them is
    // refused as well.
    const QString sql =
        postgres() ? QStringLiteral(
                         "SELECT count(*) FROM information_schema.columns"
                         " WHERE table_schema = 'kavro_fin'"
                         "   AND ((table_name = 'fluxo_caixa_movimento' AND column_name = 'data')"
                         "     OR (table_name = 'saldo_diario' AND column_name = 'movimento'))")
                   : QStringLiteral("SELECT (SELECT count(*) FROM kavro_fin.sqlite_master"
                                    "         WHERE name = 'fluxo_caixa_movimento')"
                                    "     + (SELECT count(*) FROM pragma_table_info('saldo_diario',"
                                    "                                               'kavro_fin')"
                                    "         WHERE name = 'movimento')");
    if (connection_.execute(sql).value(0, 0).toInt() < 2)
        throw dbe::DbError(dbe::localized(
            "Este banco não tem o resumo diário do fluxo de caixa na versão atual; atualize o "
            "esquema (kavro-db upgrade) antes.",
            "Esta base no tiene el resumen diario del flujo de caja en la versión actual; "
            "actualice el esquema (kavro-db upgrade) antes.",
            "This database lacks the current daily cash-flow summary; upgrade the schema "
            "(kavro-db upgrade) first."));
}

RefreshResult SummaryMaintenance::refresh() {
    RefreshResult result;
    if (postgres()) {
        // On PostgreSQL the functions do the work and return their own counts: the days summed
        // here, then the stored balance rows folded. The SQLite path fills in the days alone.
        result.daysSummed =
            connection_.execute(QStringLiteral("SELECT kavro_fin.atualiza_fluxo_caixa_dia()"))
                .value(0, 0)
                .toInt();
        result.balanceRowsFolded =
            connection_.execute(QStringLiteral("SELECT kavro_fin.compacta_saldo_diario()"))
                .value(0, 0)
                .toLongLong();
        return result;
    }
    inTransaction(connection_, [&] {
        // Counted before the summing, which works off these same marks, and inside the transaction
        // so that the number belongs to the days being summed.
        result.daysSummed = markedDayCount(connection_);
        sumMarkedDays(connection_);
    });
    return result;
}

CheckResult SummaryMaintenance::check(const Period& period) {
    const Dialect& d = postgres() ? postgresDialect : sqliteDialect;
    const QVariantMap params = periodParams(period);
    CheckResult result;
    // Counted over the whole database, not just the period. A caller can tell from it that some
    // days were left out of the comparison.
    result.markedDays = markedDayCount(connection_);
    // The first ten characters are the date, so a value such as 2024-03-05T00:00:00 still parses.
    const dbe::ResultSet days = connection_.execute(summaryCheckSql(d), params);
    for (int row = 0; row < days.rowCount(); ++row)
        result.differences.append(
            {SummaryDifference::Kind::Summary,
             QDate::fromString(days.value(row, 0).toString().left(10), Qt::ISODate)});
    // Without a first day there is nothing before the period to compare. The day column of this
    // query is null, so the difference carries the period's first day instead.
    if (period.from) {
        const dbe::ResultSet before = connection_.execute(balanceCheckSql(d, true), params);
        for (int row = 0; row < before.rowCount(); ++row)
            result.differences.append({SummaryDifference::Kind::BalanceBefore, *period.from,
                                       before.value(row, 0).toLongLong(),
                                       before.value(row, 2).toDouble(),
                                       before.value(row, 3).toDouble()});
    }
    // Same statement with real days: one difference for each account and day, following the totals
    // before the period.
    const dbe::ResultSet balances = connection_.execute(balanceCheckSql(d, false), params);
    for (int row = 0; row < balances.rowCount(); ++row)
        result.differences.append(
            {SummaryDifference::Kind::Balance,
             QDate::fromString(balances.value(row, 1).toString().left(10), Qt::ISODate),
             balances.value(row, 0).toLongLong(), balances.value(row, 2).toDouble(),
             balances.value(row, 3).toDouble()});
    return result;
}

RefreshResult SummaryMaintenance::rebuild() {
    RefreshResult result;
    if (postgres()) {
        result.daysSummed =
            connection_.execute(QStringLiteral("SELECT kavro_fin.reconstroi_fluxo_caixa_dia()"))
                .value(0, 0)
                .toInt();
        connection_.execute(QStringLiteral("SELECT kavro_fin.reconstroi_saldo_diario()"));
        return result;
    }
    inTransaction(connection_, [&] {
        // Days are taken from the summary as well as from the movements. A day whose movements
        // have all gone exists only in the summary, and without its mark the stale rows there
        // would not be summed again.
        connection_.execute(
            QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)"
                           " SELECT date(data) FROM kavro_fin.movimento_bancario"
                           " UNION SELECT date(data) FROM kavro_fin.fluxo_caixa_dia"));
        // Taken after the marking, so it covers the new marks together with those already waiting,
        // each day once.
        result.daysSummed = markedDayCount(connection_);
        sumMarkedDays(connection_);
        // Emptied and refilled within the same transaction, so a failure in between brings the old
        // balances back. Accounts and days without movements get no row.
        connection_.execute(QStringLiteral("DELETE FROM kavro_fin.saldo_diario"));
        // Uses the same sign rule as balanceCheckSql, and the two must stay alike or check would
        // report rows that were just rebuilt. Rounding to cents drops floating-point residue: 0.1
        // + 0.2 is stored as 0.3.
        connection_.execute(QStringLiteral(
            "INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)"
            " SELECT m.sequencial_conta_corrente, date(m.data),"
            "        round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)"
            "   FROM kavro_fin.movimento_bancario m"
            "   JOIN kavro_fin.especie_movimento e"
            "     ON e.codigo_especie_movimento = m.codigo_especie_movimento"
            "  GROUP BY m.sequencial_conta_corrente, date(m.data)"));
    });
    return result;
}

// A summary difference is told by its day alone; account and amounts are used for the two balance
// kinds. For BalanceBefore the day is the first of the period, hence the wording "before".
QString SummaryMaintenance::describe(const SummaryDifference& difference) {
    const QString day = difference.day.toString(QStringLiteral("dd/MM/yyyy"));
    switch (difference.kind) {
    case SummaryDifference::Kind::Summary:
        return dbe::localized("%1: o resumo do dia difere das movimentações",
                              "%1: el resumen del día difiere de los movimientos",
                              "%1: the day's summary differs from the movements")
            .arg(day);
    case SummaryDifference::Kind::Balance:
        return dbe::localized("%1: conta %2, movimento do dia gravado %3, pelas movimentações %4",
                              "%1: cuenta %2, movimiento del día grabado %3, según los "
                              "movimientos %4",
                              "%1: account %2, stored net movement %3, from the movements %4")
            .arg(day)
            .arg(difference.account)
            .arg(money(difference.stored), money(difference.fromMovements));
    case SummaryDifference::Kind::BalanceBefore:
        return dbe::localized("antes de %1: conta %2, movimento gravado %3, pelas movimentações %4",
                              "antes de %1: cuenta %2, movimiento grabado %3, según los "
                              "movimientos %4",
                              "before %1: account %2, stored net movement %3, from the "
                              "movements %4")
            .arg(day)
            .arg(difference.account)
            .arg(money(difference.stored), money(difference.fromMovements));
    }
    return {};
}

} // namespace kavro::maintenance
