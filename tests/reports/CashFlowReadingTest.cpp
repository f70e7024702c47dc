// How the cash-flow data sets read the movements, on both drivers: fortnight by fortnight as the
// whole statement does, the closing line from the same reading, dates stored with and without a
// time of day, and species texts that name no species.
#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "data/DatabaseRoutines.h"
#include "data/QueryValues.h"
#include "data/SqlDialect.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "dbe/Query.h"
#include "reports/CashFlowCompanyList.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowDrillDown.h"
#include "reports/CashFlowFigure.h"
#include "reports/CashFlowRun.h"
#include "reports/CashFlowStatements.h"

#include <QFile>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::period;
using kavro::test::TestDriver;
using Parameters = CashFlowDataSets::Parameters;
using Rows = std::vector<std::vector<QVariant>>;

// Every value of every row, in order.
Rows rowsOf(dbe::Query& q) {
    Rows rows;
    for (q.first(); !q.eof(); q.next()) {
        std::vector<QVariant> row;
        for (int c = 0; c < q.fieldCount(); ++c)
            row.push_back(q.field(c).value());
        rows.push_back(std::move(row));
    }
    return rows;
}

class CashFlowReadingTest : public kavro::test::ReportDriverTest {};

// ---- fortnight ranges ---------------------------------------------------------------------------

using Ranges = std::vector<std::pair<int, int>>;

// A run's period and filters, and the company list typed in its memo.
struct PeriodCase {
    const char* name;
    Parameters parameters;
    const char* memo;
};

TEST_P(CashFlowReadingTest, FortnightRangesPutTogetherGiveTheWholeStatement) {
    // Three fortnights from 02-05: 02-05..02-19, 02-20..03-06, 03-07..03-21. From 02-22:
    // 02-22..03-08 and 03-09..03-23. From 03-01: 03-01..03-15 and 03-16.
    const std::vector<PeriodCase> cases{
        {"three fortnights", period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31)), ""},
        {"two fortnights", period(QDate(2026, 2, 22), QDate(2026, 3, 16), QDate(2026, 3, 31)), ""},
        {"fortnight 1 of one day",
         period(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31)), ""},
        {"base date inside the period",
         period(QDate(2026, 2, 22), QDate(2026, 3, 16), QDate(2026, 3, 8)), ""},
        {"species 2",
         period(QDate(2026, 2, 22), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("2")),
         ""},
        {"local company 12",
         period(QDate(2026, 2, 22), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("0"),
                12),
         ""},
        {"companies 12 and 30", period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31)),
         "12\n30"},
    };
    for (const bool withItem : {false, true}) {
        CashFlowDatabase database(GetParam(),
                                  withItem ? kavro::test::rowsWithoutItem : QStringList{});
        database.bindLibraryAlias();
        {
            CashFlowDataSets dataSets;
            bool sawCarriedSum = false;
            for (const PeriodCase& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (withItem ? ", item 1000000" : ""));
                Parameters p = c.parameters;
                p.codigoEmpresa = dataSets.resolveCompanyFilter(QString::fromUtf8(c.memo)).Empresa;
                ASSERT_TRUE(dataSets.openMovements(p));
                const Rows whole = rowsOf(*dataSets.Q_Relatorio);
                const int count = CashFlowDataSets::fortnightCount(p);
                ASSERT_EQ(count, int(p.dataInicial.daysTo(p.dataFinal) / 15 + 1));

                // Rows without item after the first fortnight show sums carried over from
                // earlier fortnights: reading them alone must still give those sums.
                const int quinzena =
                    dataSets.Q_Relatorio->fieldByName(QStringLiteral("QUINZENA")).index();
                const int item =
                    dataSets.Q_Relatorio->fieldByName(QStringLiteral("CODIGO_EMPENHO")).index();
                for (const auto& row : whole)
                    sawCarriedSum |=
                        row[size_t(quinzena)].toInt() > 0 && row[size_t(item)].toInt() == 1000000;

                std::vector<Ranges> splits{{{0, count - 1}}, {}};
                for (int q = 0; q < count; ++q)
                    splits.back().push_back({q, q});
                if (count == 3)
                    splits.push_back({{0, 1}, {2, 2}});
                splits.push_back({{-5, 0}, {1, count + 4}}); // clamped to the period
                for (const Ranges& ranges : splits) {
                    Rows joined;
                    for (const auto& [first, last] : ranges) {
                        const bool any = dataSets.openMovements(p, first, last);
                        const Rows part = rowsOf(*dataSets.Q_Relatorio);
                        EXPECT_EQ(any, !part.empty());
                        joined.insert(joined.end(), part.begin(), part.end());
                    }
                    EXPECT_EQ(joined, whole) << ranges.size() << " ranges";
                }
                EXPECT_FALSE(dataSets.openMovements(p, count, count + 3));

                // The closing line of each fortnight is the same whether the run read the whole
                // period or only that fortnight.
                std::vector<Rows> closing;
                ASSERT_TRUE(dataSets.openMovements(p));
                for (int q = 0; q < count; ++q) {
                    dataSets.openBalances(p, q);
                    closing.push_back(rowsOf(*dataSets.Q_SaldoFinal));
                }
                dataSets.resolveCompanyFilter(QString::fromUtf8(c.memo)); // a new run
                for (int q = count - 1; q >= 0; --q) {
                    dataSets.openMovements(p, q, q);
                    dataSets.openBalances(p, q);
                    EXPECT_EQ(rowsOf(*dataSets.Q_SaldoFinal), closing[size_t(q)])
                        << "fortnight " << q;
                }
            }
            EXPECT_EQ(sawCarriedSum, withItem);
        }
        database.releaseLibraryAlias();
    }
}

// ---- the closing line against a statement over the movement tables ---------------------------

// Binds a run's movement filters and its period to a reading of the movements.
void bindRunFilters(dbe::Query& query, const Parameters& p) {
    query.paramByName(QStringLiteral("empresa_local")).setInteger(p.empresaLocal);
    query.paramByName(QStringLiteral("codigo_empresa")).setInteger(p.codigoEmpresa);
    query.paramByName(QStringLiteral("especie")).setText(p.especie);
    query.paramByName(QStringLiteral("data_inicial")).setDate(p.dataInicial);
    query.paramByName(QStringLiteral("data_final")).setDate(p.dataFinal);
    query.paramByName(QStringLiteral("data_base")).setDate(p.dataBase);
    // The data sets' statements take the company list bound: the one the run wrote.
    if (dbe::Param* companies = query.findParam(QStringLiteral("empresas"))) {
        dbe::Query list(data::libraryAlias);
        list.setSql(QStringLiteral("SELECT numero FROM kavro.clausula_in WHERE chave = 1"));
        list.open();
        QStringList codes;
        for (list.first(); !list.eof(); list.next())
            codes << QString::number(list.field(0).asInteger());
        companies->setText(QLatin1Char('[') + codes.join(QLatin1Char(',')) + QLatin1Char(']'));
    }
}

// Binds the period's movement keys, as the data sets read them, to a statement over the
// movement tables.
void bindPeriodKeys(dbe::Query& query, const Parameters& p) {
    dbe::Query keys(data::libraryAlias);
    keys.setSql(cashflow::sqlIntervaloMovimentos().in(data::currentDialect()));
    keys.paramByName(QStringLiteral("data_inicial")).setDate(p.dataInicial);
    keys.paramByName(QStringLiteral("data_final")).setDate(p.dataFinal);
    keys.paramByName(QStringLiteral("data_base")).setDate(p.dataBase);
    keys.open();
    query.paramByName(QStringLiteral("movimento_inicial")).setValue(keys.field(0).value());
    query.paramByName(QStringLiteral("movimento_final")).setValue(keys.field(1).value());
}

// The closing movements of every fortnight of a run, as one statement gives them that reads the
// movement tables for the closing line alone (tests/reports/reference).
std::map<int, std::vector<QVariant>> referenceClosingMovements(const Parameters& p) {
    const bool postgres = data::currentDialect() == data::Dialect::Postgres;
    QFile file(QStringLiteral(KAVRO_CLOSING_REFERENCE_DIR "/closing-movements.%1.sql")
                   .arg(postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    dbe::Query reference(data::libraryAlias);
    reference.setSql(QString::fromUtf8(file.readAll()));
    bindRunFilters(reference, p);
    bindPeriodKeys(reference, p);
    reference.open();
    std::map<int, std::vector<QVariant>> sums;
    for (const auto& row : rowsOf(reference))
        sums[row[0].toInt()] = std::vector<QVariant>(row.begin() + 1, row.end());
    return sums;
}

// The closing line of a fortnight worked out from those sums by the closing line's statement.
Rows referenceClosingLine(const Parameters& p, int quinzena,
                          const std::map<int, std::vector<QVariant>>& sums) {
    dbe::Query closing(data::libraryAlias);
    closing.setSql(cashflow::sqlSaldoFinal().in(data::currentDialect()));
    closing.paramByName(QStringLiteral("data_inicial")).setDate(p.dataInicial);
    closing.paramByName(QStringLiteral("data_final")).setDate(p.dataFinal);
    closing.paramByName(QStringLiteral("codigo_empresa")).setInteger(p.codigoEmpresa);
    // The company list as the run resolved it.
    closing.paramByName(QStringLiteral("empresas")).setText(cashflow::selectedCompaniesJson());
    closing.paramByName(QStringLiteral("quinzena")).setInteger(quinzena);
    const auto found = sums.find(quinzena);
    closing.paramByName(QStringLiteral("movimento_existe")).setInteger(found != sums.end());
    for (int k = 0; k < 16; ++k) {
        dbe::Param& param = closing.paramByName(k < 15 ? QStringLiteral("movimento_%1").arg(k + 1)
                                                       : QStringLiteral("movimento_total"));
        if (found != sums.end())
            param.setValue(found->second.at(size_t(k)));
        else
            param.setNull();
    }
    closing.setFieldType(QStringLiteral("QUINZENA"), dbe::FieldType::Float);
    for (int k = 1; k <= 15; ++k)
        closing.setFieldType(QStringLiteral("DATA_%1").arg(k), dbe::FieldType::Float);
    closing.setFieldType(QStringLiteral("TOTAL"), dbe::FieldType::Float);
    closing.open();
    data::normalizeReportValues(closing);
    Rows rows = rowsOf(closing);
    // Like every balance, the closing line's period total is its last day within the period.
    const int total = closing.rows().columnIndex(QStringLiteral("TOTAL"));
    const int last = closing.rows().columnIndex(QStringLiteral("DATA_%1").arg(
        CashFlowDataSets::lastColumnInPeriod(p.dataInicial, p.dataFinal, quinzena)));
    for (auto& row : rows)
        row.at(size_t(total)) = row.at(size_t(last));
    return rows;
}

// The report works its closing movements out of the same reading of the movements as its rows;
// every figure of every fortnight's closing line is the one that a statement reading the
// movement tables for the closing line alone gives, however the run read the movements.
TEST_P(CashFlowReadingTest, ClosingLineEqualsTheOneOfAStatementOverTheMovementTables) {
    // From 01-01: fortnights 0 to 2 and 5 have no movements, 3 holds 02-20 and 03-01.
    const std::vector<PeriodCase> cases{
        {"march", period(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31)), ""},
        {"fortnights without movements",
         period(QDate(2026, 1, 1), QDate(2026, 3, 31), QDate(2026, 3, 31)), ""},
        {"base date inside the period",
         period(QDate(2026, 2, 22), QDate(2026, 3, 16), QDate(2026, 3, 8)), ""},
        {"species 2",
         period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("2")),
         ""},
        {"local company 12",
         period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("0"), 12),
         ""},
        {"companies 12 and 30", period(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31)),
         "12\n30"},
    };
    for (const bool withItem : {false, true}) {
        CashFlowDatabase database(GetParam(),
                                  withItem ? kavro::test::rowsWithoutItem : QStringList{});
        database.bindLibraryAlias();
        {
            CashFlowDataSets dataSets;
            int lines = 0;
            int empty = 0;
            for (const PeriodCase& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (withItem ? ", item 1000000" : ""));
                Parameters p = c.parameters;
                const QString memo = QString::fromUtf8(c.memo);
                p.codigoEmpresa = dataSets.resolveCompanyFilter(memo).Empresa;
                const auto sums = referenceClosingMovements(p);
                const int count = CashFlowDataSets::fortnightCount(p);
                std::vector<Rows> expected;
                for (int q = 0; q < count; ++q) {
                    expected.push_back(referenceClosingLine(p, q, sums));
                    (expected.back().empty() ? empty : lines) += 1;
                }
                // The balances alone, the whole period read first, and a fortnight at a time.
                for (int q = 0; q < count; ++q) {
                    dataSets.openBalances(p, q);
                    EXPECT_EQ(rowsOf(*dataSets.Q_SaldoFinal), expected[size_t(q)])
                        << "balances alone, fortnight " << q;
                }
                dataSets.resolveCompanyFilter(memo);
                dataSets.openMovements(p);
                for (int q = 0; q < count; ++q) {
                    dataSets.openBalances(p, q);
                    EXPECT_EQ(rowsOf(*dataSets.Q_SaldoFinal), expected[size_t(q)])
                        << "whole period, fortnight " << q;
                }
                dataSets.resolveCompanyFilter(memo);
                for (int q = 0; q < count; ++q) {
                    dataSets.openMovements(p, q, q);
                    dataSets.openBalances(p, q);
                    EXPECT_EQ(rowsOf(*dataSets.Q_SaldoFinal), expected[size_t(q)])
                        << "fortnight by fortnight, fortnight " << q;
                }
            }
            // Both kinds of fortnight were met.
            EXPECT_GT(lines, 0);
            EXPECT_GT(empty, 0);
        }
        database.releaseLibraryAlias();
    }
}

// ---- the server's work memory -------------------------------------------------------------------

QString workMemory() {
    dbe::Query show(data::libraryAlias);
    show.setSql(QStringLiteral("SELECT current_setting('work_mem')"));
    show.open();
    return show.field(0).asString();
}

void setWorkMemory(const QString& value) {
    dbe::Query set(data::libraryAlias);
    set.setSql(QStringLiteral("SELECT set_config('work_mem', :valor, false)"));
    set.paramByName(QStringLiteral("valor")).setText(value);
    set.open();
}

// ---- the database's summary of the movements by day ----------------------------------------

// The session's table of the period's movements as one source fills it, sorted, with every
// figure in cents.
Rows periodTable(const Parameters& p, cashflow::MovementSource source) {
    const data::Dialect dialect = data::currentDialect();
    dbe::Query query(data::libraryAlias);
    query.setSql(cashflow::sqlLimpaMovimentoPeriodo().in(dialect));
    query.execSql();
    query.setSql(cashflow::sqlMovimentoPeriodo(source).in(dialect));
    bindRunFilters(query, p);
    if (source == cashflow::MovementSource::MovementTables)
        bindPeriodKeys(query, p); // the summary is read without them
    query.execSql();
    dbe::Query table(data::libraryAlias);
    const QString day =
        dialect == data::Dialect::Postgres ? QStringLiteral("data::text") : QStringLiteral("data");
    table.setSql(QStringLiteral("SELECT origem, coalesce(codigo_empenho, -1), %1, valor,"
                                " valor_caixa, caixa FROM kavro_movimento_periodo"
                                " ORDER BY 1, 2, 3")
                     .arg(day));
    table.open();
    Rows rows = rowsOf(table);
    for (auto& row : rows) {
        for (const int k : {3, 4}) {
            if (!row[size_t(k)].isNull())
                row[size_t(k)] = qRound64(row[size_t(k)].toDouble() * 100);
        }
        row[5] = row[5].toInt();
    }
    return rows;
}

// The summary follows every change to the rows it sums: after each change below, the period's
// movements read from it are those read from the movement tables, for a run with every
// company, one with a species and one with a local company.
TEST_P(CashFlowReadingTest, TheDaySummaryFollowsEveryChangeToTheMovements) {
    struct Change {
        const char* name;
        const char* sql;
        const char* postgresSql = nullptr; // where PostgreSQL says it otherwise
    };
    const std::vector<Change> changes{
        {"nothing changed", "SELECT 1"},
        {"a bank movement on a day without movements",
         "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa,"
         " sequencial_conta_corrente, data, codigo_historico, codigo_especie_movimento,"
         " codigo_empenho, valor) VALUES (40, 5, 1, '2026-03-12', 1, 1, 101, 75.5)"},
        {"a payment settles it",
         "INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo,"
         " sequencial_titulo_pagar, sequencial_movimento_bancario, data_pagamento, valor_pago,"
         " valor_liquido) VALUES (40, 1, 40, '2026-03-12', 75.5, 75.5)"},
        {"the title's value, which apportions it",
         "UPDATE kavro_fin.titulo_pagar SET valor = 800 WHERE sequencial_titulo_pagar = 1"},
        {"a cost line's item", "UPDATE kavro_fin.custo_titulo_pagar SET codigo_empenho = 202"
                               " WHERE sequencial_custo_titulo_pagar = 1"},
        {"a cost line deleted",
         "DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_custo_titulo_pagar = 2"},
        {"a movement moved to another day",
         "UPDATE kavro_fin.movimento_bancario SET data = '2026-03-11'"
         " WHERE sequencial_movimento_bancario = 6"},
        {"a movement's value", "UPDATE kavro_fin.movimento_bancario SET valor = 41.25"
                               " WHERE sequencial_movimento_bancario = 2"},
        {"a receipt deleted, its movement a bank statement row again",
         "DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_recebimento_titulo = 3"},
        {"a receivable's item", "UPDATE kavro_fin.titulo_receber SET codigo_empenho = 401"
                                " WHERE sequencial_titulo_receber = 1"},
        {"a cheque's local company", "UPDATE kavro_fin.cheque_pre SET codigo_empresa_local = 12"
                                     " WHERE sequencial_cheque_pre = 1"},
        {"a bank history's item, now outside the closing line",
         "UPDATE kavro_fin.historico_bancario SET codigo_empenho = 209"
         " WHERE codigo_historico_bancario = 1"},
        {"a cheque settlement's value",
         "UPDATE kavro_fin.movimento_cheque_pre SET valor_liquido = 120"
         " WHERE sequencial_movimento_cheque_pre = 1"},
        {"a bank movement deleted",
         "DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 16"},
        {"every cheque settlement removed at once", "DELETE FROM kavro_fin.movimento_cheque_pre",
         "TRUNCATE kavro_fin.movimento_cheque_pre"},
    };
    const std::vector<PeriodCase> runs{
        {"every company", period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31)), ""},
        {"species 2",
         period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("2")),
         ""},
        {"local company 12",
         period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("0"), 12),
         ""},
    };
    CashFlowDatabase database(GetParam(), kavro::test::rowsWithoutItem);
    database.bindLibraryAlias();
    {
        CashFlowDataSets dataSets;
        std::vector<Rows> before;
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            const bool postgres = GetParam() == TestDriver::Postgres;
            database.executeAsOwner(QString::fromUtf8(
                postgres && change.postgresSql ? change.postgresSql : change.sql));
            std::vector<Rows> now;
            for (const PeriodCase& run : runs) {
                SCOPED_TRACE(run.name);
                Parameters p = run.parameters;
                p.codigoEmpresa = dataSets.resolveCompanyFilter(QString()).Empresa;
                const Rows fromMovements = periodTable(p, cashflow::MovementSource::MovementTables);
                EXPECT_FALSE(fromMovements.empty());
                EXPECT_EQ(periodTable(p, cashflow::MovementSource::DaySummary), fromMovements);
                now.push_back(fromMovements);
            }
            // Each change moves some figure: a summary left as it was would be caught.
            if (!before.empty()) {
                EXPECT_NE(now, before);
            }
            before = std::move(now);
        }

        // A database that keeps no summary is read from the movement tables.
        const Parameters p = runs.front().parameters;
        ASSERT_TRUE(dataSets.openMovements(p));
        const Rows withSummary = rowsOf(*dataSets.Q_Relatorio);
        database.executeAsOwner(QStringLiteral("DROP TABLE kavro_fin.fluxo_caixa_dia"));
        dataSets.resolveCompanyFilter(QString()); // a new run
        ASSERT_TRUE(dataSets.openMovements(p));
        EXPECT_EQ(rowsOf(*dataSets.Q_Relatorio), withSummary);
    }
    database.releaseLibraryAlias();
}

// What the owner writes to the summary's tables, per driver: a day's mark, and a summary row
// of that day whose value is far from any the movements give.
QString markDay(const char* day) {
    const QString d = QString::fromLatin1(day);
    if (data::currentDialect() == data::Dialect::Postgres)
        return QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_pendente (dia) SELECT DATE '%1'"
                              " WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.fluxo_caixa_pendente"
                              " WHERE dia = DATE '%1')")
            .arg(d);
    return QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_pendente (dia) SELECT '%1'"
                          " WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.fluxo_caixa_pendente"
                          " WHERE dia = '%1')")
        .arg(d);
}

QStringList corruptSummaryDay(const char* day) {
    const bool postgres = data::currentDialect() == data::Dialect::Postgres;
    const QString d = QString::fromLatin1(day);
    const QString sameDay = postgres ? QStringLiteral("data::date = DATE '%1'").arg(d)
                                     : QStringLiteral("substr(data, 1, 10) = '%1'").arg(d);
    return {QStringLiteral("UPDATE kavro_fin.fluxo_caixa_dia SET valor = valor + 99999"
                           " WHERE ") +
                sameDay,
            QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_dia (data, extrato, codigo_empresa,"
                           " codigo_empresa_local, codigo_especie_movimento, origem,"
                           " codigo_empenho, empenho_caixa, valor) SELECT %1, 1, 5, NULL, 1,"
                           " 'Extrato Bancário', 101, 101, 99999"
                           " WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.fluxo_caixa_dia WHERE ")
                    .arg(postgres ? QStringLiteral("TIMESTAMP '%1'").arg(d)
                                  : QStringLiteral("'%1'").arg(d)) +
                sameDay + QStringLiteral(")")};
}

// Makes the library's session refuse (or take again) every change. PostgreSQL: read-only
// transactions, as for a login whose default they are; SQLite: a connection that refuses every
// change, to its temporary tables too.
void setSessionReadOnly(bool on) {
    dbe::Query set(data::libraryAlias);
    set.setSql(data::currentDialect() == data::Dialect::Postgres
                   ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION %1")
                         .arg(on ? QStringLiteral("READ ONLY") : QStringLiteral("READ WRITE"))
                   : QStringLiteral("PRAGMA query_only = %1").arg(on ? 1 : 0));
    set.execSql();
}

// Everything a run shows of the movements: the report's rows and each fortnight's balances and
// closing line.
Rows runFigures(CashFlowDataSets& dataSets, Parameters p, const QString& memo) {
    p.codigoEmpresa = dataSets.resolveCompanyFilter(memo).Empresa;
    Rows figures;
    if (!dataSets.openMovements(p))
        return figures;
    figures = rowsOf(*dataSets.Q_Relatorio);
    for (int q = 0; q < CashFlowDataSets::fortnightCount(p); ++q) {
        dataSets.openBalances(p, q);
        for (dbe::Query* query : {dataSets.Q_Saldo, dataSets.Q_SaldoFinal}) {
            const Rows rows = rowsOf(*query);
            figures.insert(figures.end(), rows.begin(), rows.end());
        }
    }
    return figures;
}

// A day whose summary rows are wrong (stale, or written by hand) changes no figure while it is
// marked: its figures are those of the movement tables. Unmarked, its summary rows are what the
// run reads, so the wrong value shows; that tells the summary is read at all.
TEST_P(CashFlowReadingTest, WrongSummaryRowsOfAMarkedDayChangeNoFigure) {
    CashFlowDatabase database(GetParam(), kavro::test::rowsWithoutItem);
    database.bindLibraryAlias();
    {
        const Parameters p = period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31));
        CashFlowDataSets dataSets;
        const Rows fromMovements = periodTable(p, cashflow::MovementSource::MovementTables);
        const Rows figures = runFigures(dataSets, p, QString());
        ASSERT_FALSE(figures.empty());
        for (const char* day : {"2026-03-05", "2026-03-02", "2026-03-10"}) {
            SCOPED_TRACE(day);
            database.executeAsOwner(markDay(day));
            for (const QString& sql : corruptSummaryDay(day))
                database.executeAsOwner(sql);
            EXPECT_EQ(periodTable(p, cashflow::MovementSource::DaySummary), fromMovements);
            EXPECT_EQ(runFigures(dataSets, p, QString()), figures);
        }
        // Nor where the session may not write, and so sum nothing.
        setSessionReadOnly(true);
        const Rows readOnly = runFigures(dataSets, p, QString());
        setSessionReadOnly(false);
        EXPECT_EQ(readOnly, figures);
        // Marks may repeat where the table keeps them without a key: a day marked twice is
        // read once. A key that refuses the second mark leaves nothing to test.
        try {
            database.executeAsOwner(
                QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_pendente (dia) SELECT dia FROM"
                               " kavro_fin.fluxo_caixa_pendente"));
        } catch (const dbe::DbError&) {
        }
        EXPECT_EQ(runFigures(dataSets, p, QString()), figures);

        database.executeAsOwner(
            QStringLiteral("DELETE FROM kavro_fin.fluxo_caixa_pendente WHERE dia >= %1")
                .arg(GetParam() == TestDriver::Postgres ? QStringLiteral("DATE '2026-03-01'")
                                                        : QStringLiteral("'2026-03-01'")));
        EXPECT_NE(runFigures(dataSets, p, QString()), figures);
    }
    database.releaseLibraryAlias();
}

// A run reads while another program holds a change to a marked day in an open transaction: it
// neither waits for that writer nor sums the day, and shows the figures committed before.
TEST_P(CashFlowReadingTest, ARunDoesNotWaitForAWriterOfAMarkedDay) {
    CashFlowDatabase database(GetParam());
    database.bindLibraryAlias();
    {
        const Parameters p = period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31));
        database.executeAsOwner(markDay("2026-03-05"));
        CashFlowDataSets dataSets;
        const Rows committed = runFigures(dataSets, p, QString());
        ASSERT_FALSE(committed.empty());

        std::promise<void> written;
        std::promise<void> read;
        std::atomic<bool> ended{false};
        std::thread writer([&] {
            const auto connection = database.ownerConnection();
            connection->beginTransaction();
            connection->execute(QStringLiteral(
                "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
                " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
                " codigo_especie_movimento, codigo_empenho, valor)"
                " VALUES (41, 5, 1, '2026-03-05', 1, 1, 101, 12.34)"));
            connection->execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor ="
                                               " 41 WHERE sequencial_movimento_bancario = 6"));
            written.set_value();
            // Held until the run has read, or long enough to show that it waited.
            read.get_future().wait_for(std::chrono::seconds(8));
            ended = true;
            connection->commit();
        });
        written.get_future().wait();
        const auto start = std::chrono::steady_clock::now();
        Rows during;
        try {
            during = runFigures(dataSets, p, QString());
        } catch (...) {
            read.set_value();
            writer.join();
            throw;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        const bool writerEnded = ended;
        read.set_value();
        writer.join();
        EXPECT_FALSE(writerEnded);
        EXPECT_LT(took, std::chrono::seconds(4));
        EXPECT_EQ(during, committed);
        // Once committed, the change shows.
        EXPECT_NE(runFigures(dataSets, p, QString()), committed);
    }
    database.releaseLibraryAlias();
}

// A session that may not write (PostgreSQL: read-only transactions, as a login whose default
// they are; SQLite: a connection that refuses every change, temporary tables included) reads the
// same rows, balances and closing lines as one that may, for whole periods, ranges of fortnights
// and company lists, from the movement tables and from the summary with marked days.
TEST_P(CashFlowReadingTest, AReadOnlySessionShowsTheFiguresOfAWritableOne) {
    const std::vector<PeriodCase> cases{
        {"three fortnights", period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31)), ""},
        {"species 2",
         period(QDate(2026, 2, 22), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("2")),
         ""},
        {"local company 12",
         period(QDate(2026, 2, 22), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("0"),
                12),
         ""},
        {"companies 12 and 30", period(QDate(2026, 2, 5), QDate(2026, 3, 16), QDate(2026, 3, 31)),
         "12\n30"},
    };
    // Each fortnight read alone, then the closing lines, as a preview reads them.
    const auto byFortnight = [](CashFlowDataSets& dataSets, Parameters p, const char* memo) {
        p.codigoEmpresa = dataSets.resolveCompanyFilter(QString::fromUtf8(memo)).Empresa;
        Rows rows;
        for (int q = 0; q < CashFlowDataSets::fortnightCount(p); ++q) {
            dataSets.openMovements(p, q, q);
            const Rows part = rowsOf(*dataSets.Q_Relatorio);
            rows.insert(rows.end(), part.begin(), part.end());
            dataSets.openBalances(p, q);
            const Rows closing = rowsOf(*dataSets.Q_SaldoFinal);
            rows.insert(rows.end(), closing.begin(), closing.end());
        }
        return rows;
    };
    for (const bool summary : {false, true}) {
        CashFlowDatabase database(GetParam(), kavro::test::rowsWithoutItem);
        database.bindLibraryAlias();
        if (summary) {
            database.executeAsOwner(markDay("2026-03-05"));
            for (const QString& sql : corruptSummaryDay("2026-03-05"))
                database.executeAsOwner(sql);
        } else {
            database.executeAsOwner(QStringLiteral("DROP TABLE kavro_fin.fluxo_caixa_dia"));
        }
        {
            CashFlowDataSets dataSets;
            for (const PeriodCase& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (summary ? ", summary" : ", movement tables"));
                const QString memo = QString::fromUtf8(c.memo);
                const Rows writable = runFigures(dataSets, c.parameters, memo);
                const Rows writableByFortnight = byFortnight(dataSets, c.parameters, c.memo);
                ASSERT_FALSE(writable.empty());
                setSessionReadOnly(true);
                try {
                    EXPECT_EQ(runFigures(dataSets, c.parameters, memo), writable);
                    EXPECT_EQ(byFortnight(dataSets, c.parameters, c.memo), writableByFortnight);
                } catch (...) {
                    setSessionReadOnly(false);
                    throw;
                }
                setSessionReadOnly(false);
            }
        }
        database.releaseLibraryAlias();
    }
}

// A session that may not write cannot fill its own selection list, so that list holds whatever
// was there before (nothing, on a fresh read-only login). The run and the drill-downs of its
// figures filter by the companies the run resolved all the same: here the session's list is left
// holding another company, and the read-only figures and drill-down rows equal the writable ones.
TEST_P(CashFlowReadingTest, AReadOnlySessionFiltersByTheRunsCompaniesNotBySessionsList) {
    struct CompanyCase {
        const char* memo;
        int otherCompany; // what the session's list is left holding
    };
    const std::vector<CompanyCase> cases{{"12\n30", 5}, {"5", 12}, {"30", 5}};
    using Kind = CashFlowFigure::Kind;
    const auto figure = [](Kind kind, int coluna, const QString& type = {}) {
        CashFlowFigure f;
        f.kind = kind;
        f.coluna = coluna;
        f.descricaoTipo = type;
        return f;
    };
    // Every block of the drill-down: movements by type, the bank balances, the closing line.
    const std::vector<CashFlowFigure> figures{figure(Kind::Type, 0, QStringLiteral("Entradas")),
                                              figure(Kind::Type, 0, QStringLiteral("Saídas")),
                                              figure(Kind::Banks, 15), figure(Kind::Closing, 15),
                                              figure(Kind::Closing, 5)};
    const Parameters base = period(QDate(2026, 3, 1), QDate(2026, 3, 15), QDate(2026, 3, 31));

    CashFlowDatabase database(GetParam(), kavro::test::rowsWithoutItem);
    database.bindLibraryAlias();
    {
        CashFlowDataSets dataSets;
        dbe::Query detail(data::libraryAlias);
        // The run's figures followed by the rows behind each figure above.
        const auto everything = [&](const char* memo) {
            Parameters p = base;
            Rows rows = runFigures(dataSets, p, QString::fromUtf8(memo));
            p.codigoEmpresa = 1;
            for (const CashFlowFigure& f : figures) {
                cashflow::openDrillDown(detail, f, p);
                const Rows part = rowsOf(detail);
                rows.push_back({QVariant(int(f.kind)), QVariant(qlonglong(part.size()))});
                rows.insert(rows.end(), part.begin(), part.end());
            }
            return rows;
        };
        for (const CompanyCase& c : cases) {
            SCOPED_TRACE(c.memo);
            const Rows writable = everything(c.memo);
            // The companies matter: every company's figures differ from the filtered ones.
            ASSERT_NE(runFigures(dataSets, base, QString()),
                      runFigures(dataSets, base, QString::fromUtf8(c.memo)));
            LimpaClausulaIn(1);
            InsereClausulaIn(1, QVariant(c.otherCompany));
            setSessionReadOnly(true);
            Rows readOnly;
            try {
                readOnly = everything(c.memo);
            } catch (...) {
                setSessionReadOnly(false);
                throw;
            }
            setSessionReadOnly(false);
            EXPECT_EQ(readOnly, writable);
        }
    }
    database.releaseLibraryAlias();
}

// PostgreSQL reads the movements with more work memory than its default; the session's own
// setting is back once the movements are read, lower or higher than the report's.
TEST_P(CashFlowReadingTest, TheSessionsWorkMemoryIsBackAfterTheMovementsAreRead) {
    if (GetParam() != TestDriver::Postgres)
        GTEST_SKIP() << "a setting of PostgreSQL";
    CashFlowDatabase& database = CashFlowDatabase::shared(GetParam());
    database.bindLibraryAlias();
    {
        CashFlowDataSets dataSets;
        const Parameters p = period(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31));
        for (const char* setting : {"4MB", "1GB"}) {
            SCOPED_TRACE(setting);
            setWorkMemory(QString::fromUtf8(setting));
            dataSets.resolveCompanyFilter(QString());
            ASSERT_TRUE(dataSets.openMovements(p));
            EXPECT_EQ(workMemory(), QString::fromUtf8(setting));
            dataSets.resolveCompanyFilter(QString()); // the closing movements read alone
            dataSets.openBalances(p, 0);
            EXPECT_EQ(dataSets.Q_SaldoFinal->recordCount(), 1);
            EXPECT_EQ(workMemory(), QString::fromUtf8(setting));
        }
        setWorkMemory(QStringLiteral("4MB"));
    }
    database.releaseLibraryAlias();
}

// ---- movements at midnight and later the same day ------------------------------------------

// Account 1 (company 5) gets credits of history 1 (item 101, in the cash flow) at midnight,
// written with and without the time, and later the same day, on 04-01, 04-10 and 04-20.
const QStringList sameDayMovements{QStringLiteral(
    "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa, "
    "sequencial_conta_corrente, data, codigo_historico, codigo_especie_movimento, "
    "codigo_empenho, valor) VALUES "
    "(31, 5, 1, '2026-04-01 00:00:00', 1, 1, 101, 11), "
    "(32, 5, 1, '2026-04-01 09:00:00', 1, 1, 101, 13), "
    "(33, 5, 1, '2026-04-10 00:00:00', 1, 1, 101, 17), "
    "(34, 5, 1, '2026-04-10 15:00:00', 1, 1, 101, 19), "
    "(35, 5, 1, '2026-04-20 00:00:00', 1, 1, 101, 23), "
    "(36, 5, 1, '2026-04-20', 1, 1, 101, 2), "
    "(37, 5, 1, '2026-04-20 18:00:00', 1, 1, 101, 29)")};

TEST_P(CashFlowReadingTest, MovementsAtMidnightCountOnTheInitialFinalAndBaseDates) {
    CashFlowDatabase database(GetParam(), sameDayMovements);
    database.bindLibraryAlias();
    {
        CashFlowDataSets dataSets;
        struct Case {
            const char* name;
            Parameters parameters;
            // fortnight -> the day columns of item 101 (a later hour shows in no column)
            std::map<int, std::map<int, double>> days;
        };
        const std::vector<Case> cases{
            {"base date inside the period",
             period(QDate(2026, 4, 1), QDate(2026, 4, 20), QDate(2026, 4, 10)),
             {{0, {{1, 11}, {10, 17}}}}},
            {"final date before the base date",
             period(QDate(2026, 4, 1), QDate(2026, 4, 20), QDate(2026, 4, 30)),
             {{0, {{1, 11}, {10, 17}}}, {1, {{5, 25}}}}},
            {"one day",
             period(QDate(2026, 4, 10), QDate(2026, 4, 10), QDate(2026, 4, 10)),
             {{0, {{1, 17}}}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Parameters p = c.parameters;
            dataSets.resolveCompanyFilter(QStringLiteral("5"));
            Parameters run = p;
            run.codigoEmpresa = 1;
            ASSERT_TRUE(dataSets.openMovements(run));
            dbe::Query& q = *dataSets.Q_Relatorio;
            std::map<int, std::map<int, double>> found;
            for (q.first(); !q.eof(); q.next()) {
                if (q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).asInteger() != 101)
                    continue;
                auto& days = found[int(q.fieldByName(QStringLiteral("QUINZENA")).asInteger())];
                for (int k = 1; k <= 15; ++k) {
                    const dbe::Field f = q.fieldByName(QStringLiteral("DATA_%1").arg(k));
                    if (!f.isNull())
                        days[k] += f.asFloat();
                }
            }
            EXPECT_EQ(found, c.days);

            // The closing line of each fortnight: the accounts' balances less the same
            // movements, day by day.
            for (const auto& [quinzena, days] : c.days) {
                SCOPED_TRACE(quinzena);
                dataSets.openBalances(run, quinzena);
                dbe::Query& saldo = *dataSets.Q_Saldo;
                dbe::Query& closing = *dataSets.Q_SaldoFinal;
                ASSERT_EQ(closing.recordCount(), 1);
                for (int k = 1; k <= 15; ++k) {
                    const QString column = QStringLiteral("DATA_%1").arg(k);
                    double balances = 0;
                    for (saldo.first(); !saldo.eof(); saldo.next())
                        balances += saldo.fieldByName(column).asFloat();
                    const auto it = days.find(k);
                    const double movement = it == days.end() ? 0 : it->second;
                    EXPECT_NEAR(closing.fieldByName(column).asFloat(), balances - movement, 0.005)
                        << "DATA_" << k;
                }
            }
        }
    }
    database.releaseLibraryAlias();
}

// ---- species that name no species -------------------------------------------------------------

TEST_P(CashFlowReadingTest, ASpeciesThatIsNotANumberStopsWithTheSameMessageOnEveryServer) {
    CashFlowDatabase& database = CashFlowDatabase::shared(GetParam());
    database.bindLibraryAlias();
    {
        CashFlowDataSets dataSets;
        const Parameters valid =
            period(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31), QStringLiteral("2"));
        ASSERT_TRUE(dataSets.openMovements(valid));
        const Rows species2 = rowsOf(*dataSets.Q_Relatorio);
        for (const char* text : {" 2", "2 "}) {
            SCOPED_TRACE(text);
            Parameters p = valid;
            p.especie = QString::fromUtf8(text);
            ASSERT_TRUE(dataSets.openMovements(p));
            EXPECT_EQ(rowsOf(*dataSets.Q_Relatorio), species2);
        }

        for (const char* text : {"abc", "2a", "1.5", "x 0"}) {
            SCOPED_TRACE(text);
            Parameters p = valid;
            p.especie = QString::fromUtf8(text);
            EXPECT_FALSE(CashFlowDataSets::validSpecies(p.especie));
            try {
                dataSets.openMovements(p);
                ADD_FAILURE() << "the movements opened";
            } catch (const CashFlowDataSets::InvalidSpecies& e) {
                EXPECT_EQ(QString::fromStdString(e.what()),
                          CashFlowDataSets::invalidSpeciesMessage());
            }
            EXPECT_FALSE(dataSets.Q_Relatorio->isActive());
            EXPECT_THROW(dataSets.openMovements(p, 0, 1), CashFlowDataSets::InvalidSpecies);
            EXPECT_THROW(dataSets.openBalances(p, 0), CashFlowDataSets::InvalidSpecies);

            CashFlowRun run(nullptr,
                            CashFlowSessionFacts{[] { return std::optional<QImage>(); },
                                                 [] { return QStringLiteral("FINANCEIRO"); }});
            CashFlowRunParameters parameters;
            parameters.dataInicial = p.dataInicial;
            parameters.dataFinal = p.dataFinal;
            parameters.dataBase = p.dataBase;
            parameters.especie = p.especie;
            const CashFlowRun::Preparation prepared = run.prepare(parameters);
            EXPECT_EQ(prepared.outcome, CashFlowRun::Outcome::InvalidSpecies);
            EXPECT_EQ(prepared.message, CashFlowDataSets::invalidSpeciesMessage());
            EXPECT_FALSE(run.dataSets().Q_Relatorio->isActive());
        }
    }
    database.releaseLibraryAlias();
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowReadingTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
