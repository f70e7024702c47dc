// The day summary and the daily balances as the database's other programs meet them: any SQL a
// writer may use keeps them right (or its days marked), writers of any role write without
// waiting for each other, and report logins can neither mark nor sum.
#include "CashFlowFixture.h"
#include "Scalar.h"
#include "SummaryWriters.h"
#include "kavro/maintenance/SummaryMaintenance.h"

#include <QElapsedTimer>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using kavro::maintenance::SummaryMaintenance;
using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

// Holds two yardsticks for the tests. figures() is compared with an earlier figures() of the same
// database, to show whether a change moved anything; expectBalancesOfTheMovements() sets the
// balance function against a sum made in the test. Neither reads fluxo_caixa_dia, so whether the
// summary itself is right is left to SummaryMaintenance::check().
class SummaryTenantTest : public kavro::test::DriverTest {
protected:
    bool postgres() const { return GetParam() == TestDriver::Postgres; }

    // Every figure the report can take from the movements, by day and classification, and
    // every account's balance on every day of March.
    static QString figures(dbe::HostConnection& c, bool postgres) {
        // Reads the classification view, not the summary table, so a change shows here at once,
        // before its day is summed again. Grouping by the day without its time and ordering by all
        // six keys gives the same text for the same figures, which lets the tests compare plain
        // strings.
        const dbe::ResultSet rows = c.execute(
            QStringLiteral("SELECT %1, extrato, origem, codigo_empresa_local, codigo_empenho,"
                           " empenho_caixa, round(sum(valor), 2)"
                           " FROM kavro_fin.fluxo_caixa_movimento GROUP BY 1, 2, 3, 4, 5, 6"
                           " ORDER BY 1, 2, 3, 4, 5, 6")
                .arg(postgres ? QStringLiteral("data::date") : QStringLiteral("date(data)")));
        QStringList text;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (int k = 0; k < rows.columnCount(); ++k)
                cells << rows.value(r, k).toString();
            text << cells.join(QLatin1Char('|'));
        }
        for (int day = 1; day <= 31; ++day) {
            // Accounts 1 and 2 share one line per day. The first arg() fills both places of %1
            // with the function's name, the second both places of %2 with the day padded to two
            // digits: day 5 asks for '2026-03-05'.
            const QString sql =
                QStringLiteral("SELECT %1(1, '2026-03-%2') || ' ' || %1(2, '2026-03-%2')")
                    .arg(postgres ? QStringLiteral("kavro_fin.saldo_anterior")
                                  : QStringLiteral("kavro_saldo_anterior"))
                    .arg(day, 2, 10, QLatin1Char('0'));
            text << kavro::test::scalar(c, sql).toString();
        }
        return text.join(QLatin1Char('\n'));
    }

    // The balances the function gives against a sum of the movements made here.
    static void expectBalancesOfTheMovements(dbe::HostConnection& c, bool postgres) {
        // The days run from the first of March to one after the month's end, so the sums compared
        // range from few movements to all those of March.
        for (const char* day : {"2026-03-01", "2026-03-05", "2026-03-16", "2026-04-30"}) {
            for (int account : {1, 2, 5}) {
                const QString function = postgres ? QStringLiteral("kavro_fin.saldo_anterior")
                                                  : QStringLiteral("kavro_saldo_anterior");
                const QString dayOf =
                    postgres ? QStringLiteral("m.data::date") : QStringLiteral("date(m.data)");
                const QVariantMap p{{QStringLiteral("conta"), account},
                                    {QStringLiteral("dia"), QString::fromLatin1(day)}};
                // Taken without a refresh() here: the balances must be right as soon as the write
                // is done, unlike the summary, whose days may wait marked.
                const double stored =
                    kavro::test::scalar(c, QStringLiteral("SELECT %1(:conta, :dia)").arg(function),
                                        p)
                        .toDouble();
                // Opening balance plus credits ('C') less every other kind, up to and including
                // the day asked for: the function's balance holds that day's own movements too.
                // The coalesce keeps an account without movements at its opening balance instead
                // of null. The replace() at the end is for SQLite, where a CAST to date makes a
                // number of the text ('2026-03-05' becomes 2026) and the comparison with
                // date(m.data) would never hold; there the bound text is compared as it is.
                const double fromMovements =
                    kavro::test::scalar(
                        c,
                        QStringLiteral(
                            "SELECT round(c.saldo_inicial + coalesce((SELECT sum(CASE e.tipo"
                            " WHEN 'C' THEN m.valor ELSE -m.valor END)"
                            " FROM kavro_fin.movimento_bancario m JOIN kavro_fin.especie_movimento "
                            "e"
                            " ON e.codigo_especie_movimento = m.codigo_especie_movimento"
                            " WHERE m.sequencial_conta_corrente = c.sequencial_conta_corrente"
                            " AND %1 <= CAST(:dia AS date)), 0), 2)"
                            " FROM kavro_fin.conta_corrente c"
                            " WHERE c.sequencial_conta_corrente = :conta")
                            .arg(postgres ? dayOf : QStringLiteral("date(m.data)"))
                            .replace(QLatin1String("CAST(:dia AS date)"),
                                     postgres ? QStringLiteral("CAST(:dia AS date)")
                                              : QStringLiteral(":dia")),
                        p)
                        .toDouble();
                // All twelve pairs of day and account are compared even when one fails, so the
                // message has to name the pair.
                EXPECT_DOUBLE_EQ(stored, fromMovements) << "account " << account << " " << day;
            }
        }
    }
};

// Each change is written by the outside writer; afterwards no unmarked day of the summary and no
// daily balance differs from the movement tables, before and after the marked days are summed.
TEST_P(SummaryTenantTest, EveryWritersSqlKeepsSummaryAndBalancesRight) {
    // One step of the outside writer. movesFigures says whether figures() must differ after it; a
    // step that should move them and does not has failed to test anything, so that counts as a
    // failure too.
    struct Change {
        const char* name;
        // Run on SQLite, and on PostgreSQL as well when postgresSql is null.
        const char* sql;
        const char* postgresSql; // null: the same text
        bool movesFigures = true;
    };
    // The steps build on each other, so their order matters: the payment settles movement 40 of
    // the step before, and the last step empties what is left. SQLite's REPLACE is the hard case:
    // it removes the old row without firing delete triggers unless recursive_triggers is on, and
    // this writer does not turn it on. Moving movement 6 must still put right both the day it
    // leaves and 27 March. The two texts of a step need not leave equal rows (title 2 goes alone
    // on SQLite, after its payments on PostgreSQL), so each server is compared only with itself.
    const std::vector<Change> changes{
        {"a column the cash flow ignores",
         "UPDATE kavro_fin.movimento_bancario SET complemento = 'x'"
         " WHERE sequencial_movimento_bancario = 6",
         nullptr, false},
        {"a movement on a new day",
         "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa,"
         " sequencial_conta_corrente, data, codigo_historico, codigo_especie_movimento,"
         " codigo_empenho, valor) VALUES (40, 5, 1, '2026-03-12', 1, 1, 101, 75.5)",
         nullptr},
        {"a payment settles it",
         "INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo,"
         " sequencial_titulo_pagar, sequencial_movimento_bancario, data_pagamento, valor_pago,"
         " valor_liquido) VALUES (40, 1, 40, '2026-03-12', 75.5, 75.5)",
         nullptr},
        {"a movement moved to another day by replacing its row",
         "REPLACE INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
         " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
         " codigo_especie_movimento, codigo_empenho, valor)"
         " VALUES (6, 5, 1, '2026-03-27', 1, 1, 101, 40)",
         "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
         " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
         " codigo_especie_movimento, codigo_empenho, valor)"
         " VALUES (6, 5, 1, '2026-03-27', 1, 1, 101, 40)"
         " ON CONFLICT (sequencial_movimento_bancario) DO UPDATE SET data = EXCLUDED.data"},
        {"a debit replaced by a credit on the same day",
         "INSERT OR REPLACE INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
         " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
         " codigo_especie_movimento, codigo_empenho, valor)"
         " VALUES (4, 5, 1, '2026-03-03', 1, 1, 202, 20)",
         "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
         " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
         " codigo_especie_movimento, codigo_empenho, valor)"
         " VALUES (4, 5, 1, '2026-03-03', 1, 1, 202, 20)"
         " ON CONFLICT (sequencial_movimento_bancario) DO UPDATE"
         " SET codigo_especie_movimento = 1, valor = 20"},
        {"an insert that is ignored keeps the old row",
         "INSERT OR IGNORE INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
         " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
         " codigo_especie_movimento, codigo_empenho, valor)"
         " VALUES (1, 5, 1, '2026-03-20', 1, 1, 101, 999)",
         "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
         " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
         " codigo_especie_movimento, codigo_empenho, valor)"
         " VALUES (1, 5, 1, '2026-03-20', 1, 1, 101, 999) ON CONFLICT DO NOTHING",
         false},
        {"a payment replaced",
         "INSERT OR REPLACE INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo,"
         " sequencial_titulo_pagar, sequencial_movimento_bancario, data_pagamento, valor_pago,"
         " valor_liquido) VALUES (1, 1, 9, '2026-03-06', 333.33, 200)",
         "INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo,"
         " sequencial_titulo_pagar, sequencial_movimento_bancario, data_pagamento, valor_pago,"
         " valor_liquido) VALUES (1, 1, 9, '2026-03-06', 333.33, 200)"
         " ON CONFLICT (sequencial_pagamento_titulo) DO UPDATE SET valor_liquido = 200"},
        {"a title replaced with another value, which apportions its payments",
         "REPLACE INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa,"
         " codigo_empresa_local, valor, codigo_empenho, origem) VALUES (1, 5, 5, 800, 201, 'P')",
         "INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa,"
         " codigo_empresa_local, valor, codigo_empenho, origem) VALUES (1, 5, 5, 800, 201, 'P')"
         " ON CONFLICT (sequencial_titulo_pagar) DO UPDATE SET valor = 800"},
        {"a paid title deleted",
         "DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 2",
         "DELETE FROM kavro_fin.pagamento_titulo WHERE sequencial_titulo_pagar = 2;"
         " DELETE FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 2"},
        {"a settled cheque deleted", "DELETE FROM kavro_fin.cheque_pre",
         "TRUNCATE kavro_fin.movimento_cheque_pre, kavro_fin.cheque_pre"},
        {"a bank history in use deleted",
         "DELETE FROM kavro_fin.historico_bancario WHERE codigo_historico_bancario = 1",
         "UPDATE kavro_fin.historico_bancario SET codigo_empenho = 209"
         " WHERE codigo_historico_bancario = 1"},
        {"keys and dates moved in bulk",
         "UPDATE kavro_fin.recebimento_titulo SET sequencial_recebimento_titulo ="
         " sequencial_recebimento_titulo + 100;"
         " UPDATE kavro_fin.movimento_bancario SET data = date(data, '+1 day')"
         " WHERE sequencial_movimento_bancario BETWEEN 1 AND 12",
         "UPDATE kavro_fin.recebimento_titulo SET sequencial_recebimento_titulo ="
         " sequencial_recebimento_titulo + 100;"
         " UPDATE kavro_fin.movimento_bancario SET data = data + interval '1 day'"
         " WHERE sequencial_movimento_bancario BETWEEN 1 AND 12"},
        {"a movement deleted",
         "DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 16",
         nullptr},
        {"every movement removed at once", "DELETE FROM kavro_fin.movimento_bancario",
         "TRUNCATE kavro_fin.movimento_bancario CASCADE"},
    };
    CashFlowDatabase database(GetParam());
    const auto owner = database.ownerConnection();
    // A session apart from the owner's, so what keeps the figures right has to work for a program
    // that knows nothing of the maintenance code.
    const auto writer = kavro::test::outsideWriter(GetParam(), database);
    SummaryMaintenance maintenance(*owner);
    // A difference already there at the start would be blamed on the first change, so the test
    // stops here if there is one.
    ASSERT_TRUE(maintenance.check().clean());

    QString before = figures(*owner, postgres());
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        writer->execute(
            QString::fromUtf8(postgres() && change.postgresSql ? change.postgresSql : change.sql));
        // No refresh() comes before this check, on purpose. Marked days are not reported as
        // differing, so it fails just when a change leaves a day of the summary stale without a
        // mark, or a daily balance wrong. The marks gather over the whole loop.
        const auto found = maintenance.check();
        // value(0) gives a default entry when the list is empty, where an index would be out of
        // range.
        EXPECT_TRUE(found.clean())
            << SummaryMaintenance::describe(found.differences.value(0)).toStdString();
        expectBalancesOfTheMovements(*owner, postgres());
        const QString now = figures(*owner, postgres());
        // Without this a statement that matched no row would pass unnoticed, since unchanged
        // tables are consistent as well.
        if (change.movesFigures)
            EXPECT_NE(now, before);
        else
            EXPECT_EQ(now, before);
        // Each step is measured against the one before it, not against the start.
        before = now;
    }
    // Sums the days the whole run left marked. With no mark remaining, the check below has no day
    // to pass over, so it also covers those that were only waiting inside the loop.
    maintenance.refresh();
    const auto summed = maintenance.check();
    EXPECT_TRUE(summed.clean());
    EXPECT_EQ(summed.markedDays, 0);
}

// The checker is no check that cannot fail: a summary row or a balance changed behind the
// triggers' back is reported on its day, and a rebuild makes both right again.
TEST_P(SummaryTenantTest, CheckFindsEveryDifferingDayAndRebuildMendsIt) {
    CashFlowDatabase database(GetParam());
    const auto owner = database.ownerConnection();
    SummaryMaintenance maintenance(*owner);
    // Leaves no day marked. A day still marked would be passed over by check(), and the damage
    // done below could go unreported.
    maintenance.refresh();
    // Three kinds of damage, written straight to the kept tables: here a day with wrong values.
    // The range from one day to the next also takes rows whose date carries a time.
    owner->execute(QStringLiteral("UPDATE kavro_fin.fluxo_caixa_dia SET valor = valor + 1"
                                  " WHERE data >= '2026-03-08' AND data < '2026-03-09'"));
    // Takes the movement kept for account 2 on 4 March from 200,00 to 195,00, the two amounts the
    // message below must show.
    owner->execute(QStringLiteral("UPDATE kavro_fin.saldo_diario SET movimento = movimento - 5"
                                  " WHERE sequencial_conta_corrente = 2 AND data = '2026-03-04'"));
    // The day's rows are gone altogether, so the check must also find days that have movements but
    // no summary.
    owner->execute(QStringLiteral("DELETE FROM kavro_fin.fluxo_caixa_dia"
                                  " WHERE data >= '2026-03-15' AND data < '2026-03-16'"));

    const auto found = maintenance.check();
    QStringList lines;
    for (const auto& difference : found.differences)
        lines << SummaryMaintenance::describe(difference);
    // The order is part of what is expected: the summary's days first, by date, then the balances.
    // That is why 4 March comes after 15 March.
    EXPECT_EQ(lines, QStringList({QStringLiteral("08/03/2026: o resumo do dia difere das "
                                                 "movimentações"),
                                  QStringLiteral("15/03/2026: o resumo do dia difere das "
                                                 "movimentações"),
                                  QStringLiteral("04/03/2026: conta 2, movimento do dia gravado "
                                                 "195,00, pelas movimentações 200,00")}));

    // A period leaves the days outside it out, and says what differs before it.
    const auto inPeriod = maintenance.check({QDate(2026, 3, 10), QDate(2026, 3, 31)});
    // From 10 March on, the summary of the 8th falls outside and is dropped, while the 15th stays.
    // The balance of the 4th is outside too, but its 5,00 carries into the period and is reported
    // as a difference before it, hence two entries. The indexing below relies on this size.
    ASSERT_EQ(inPeriod.differences.size(), 2);
    EXPECT_EQ(inPeriod.differences[0].day, QDate(2026, 3, 15));
    EXPECT_EQ(inPeriod.differences[1].kind,
              kavro::maintenance::SummaryDifference::Kind::BalanceBefore);

    // A rebuild is needed because the damage left no marks, so a refresh() would have no reason to
    // take up these days.
    maintenance.rebuild();
    EXPECT_TRUE(maintenance.check().clean());
    // A second opinion that does not go through the maintenance code's own comparison.
    expectBalancesOfTheMovements(*owner, postgres());
}

// Each test runs once for every driver that testDrivers() returns, with the driver's name in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Drivers, SummaryTenantTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
