// Time of the cash-flow report's statements alone: the movements of a month and of a whole
// year, the bank balances and closing line of one fortnight, and the floor: one hand-written
// statement that sums the period's movements by item and day from the four movement sources
// (bank statement rows, payments, receipts, cheque settlements), which no report of the period
// can undercut since it must read the same rows. Before timing, prints the query
// plans of the three statements. In the same run, the whole report beside them: the time to the
// first previewed page and to the whole PDF (CashFlowReportBench.cpp).
//
// Database: a copy of $KAVRO_BENCH_DATABASE (a Kavro database folder) or, without it, demo data
// with $KAVRO_BENCH_MOVEMENTS bank movements (default 1,000,000) over the year up to 2026-06-30.
// The copy gets accounts without movements added until 200 accounts are in the cash flow
// ($KAVRO_BENCH_ACCOUNTS), since the balances cost grows with the accounts.
//
// PostgreSQL as well when $KAVRO_BENCH_PG_CONNINFO names a database that kavro-demo-data-pg
// filled (same options: --last-day 2026-06-30 --movements 1000000); it runs as the login
// "gerente", created when missing, and gets the same accounts added.

#include "../BenchRole.h"
#include "CashFlowReportBench.h"
#include "SqliteDemoLoader.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowStatements.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dbe/HostConnection.h>
#include <functional>
#include <kavro/maintenance/SummaryMaintenance.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QDate lastDay(2026, 6, 30);
const QString user = QStringLiteral("GERENTE"); // every company of the demo

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
            std::exit(1);
        }
    }
}

// Adds accounts without movements (opening balances only) until `wanted` are in the cash flow.
void padAccounts(const QString& folder, int wanted) {
    dbe::HostConnection c(QStringLiteral("SQLITE"),
                          kavro::sqlite_server::connectionParams(folder, QStringLiteral("KAVRO")));
    bench::enableRole(c, QStringLiteral("SQLITE"));
    const int have = c.execute(QStringLiteral("SELECT count(*) FROM kavro_fin.conta_corrente"
                                              " WHERE incide_fluxo = 1 AND ativa = 'S'"))
                         .value(0, 0)
                         .toInt();
    if (have >= wanted)
        return;
    c.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :extra)"
            " INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa,"
            "   sequencial_agencia, numero_conta, digito, nome_conta, codigo_indice,"
            "   incide_fluxo, ativa, saldo_inicial)"
            " SELECT 100000 + n.i, c.codigo_empresa, c.sequencial_agencia,"
            "        printf('%06d', 100000 + n.i), '0', 'CONTA ADICIONAL ' || n.i,"
            "        c.codigo_indice, 1, 'S', 1000 + n.i"
            "   FROM n JOIN kavro_fin.conta_corrente c"
            "     ON c.sequencial_conta_corrente = (SELECT min(sequencial_conta_corrente)"
            "                                         FROM kavro_fin.conta_corrente)"),
        {{QStringLiteral("extra"), wanted - have}});
}

int wantedAccounts() {
    bool ok = false;
    const int accounts = qEnvironmentVariableIntValue("KAVRO_BENCH_ACCOUNTS", &ok);
    return ok && accounts > 0 ? accounts : 200;
}

const QString& benchFolder() {
    static const QString folder = [] {
        const QString target = scratch().filePath(QStringLiteral("db"));
        const QString given = qEnvironmentVariable("KAVRO_BENCH_DATABASE");
        if (!given.isEmpty()) {
            copyFolder(given, target);
        } else {
            kavro::demo::DemoOptions options;
            options.lastDay = lastDay;
            bool ok = false;
            options.movements = qEnvironmentVariableIntValue("KAVRO_BENCH_MOVEMENTS", &ok);
            if (!ok || options.movements <= 0)
                options.movements = 1000000;
            std::fprintf(stderr, "generating %lld bank movements...\n",
                         static_cast<long long>(options.movements));
            kavro::demo::loadSqliteDemo(target, options, bench::rolePassword());
        }
        padAccounts(target, wantedAccounts());
        return target;
    }();
    return folder;
}

struct Backend {
    QString label;
    QString driver;
    std::function<dbe::ParamList()> params;      // the user's connection
    std::function<dbe::ParamList()> ownerParams; // the database owner's, to set the stage
};

std::vector<Backend> backends() {
    std::vector<Backend> list{
        {QStringLiteral("SQLite"), QStringLiteral("SQLITE"),
         [] { return kavro::sqlite_server::connectionParams(benchFolder(), user); },
         [] {
             return kavro::sqlite_server::connectionParams(benchFolder(), QStringLiteral("KAVRO"));
         }}};
    const QString conninfo = qEnvironmentVariable("KAVRO_BENCH_PG_CONNINFO");
    if (!conninfo.isEmpty()) {
        list.push_back(
            {QStringLiteral("PostgreSQL"), QStringLiteral("POSTGRES"),
             [conninfo] {
                 return dbe::ParamList(
                     {QStringLiteral("CONNINFO=") + conninfo, QStringLiteral("USER NAME=gerente")});
             },
             [conninfo] { return dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo}); }});
    }
    return list;
}

// Makes the PostgreSQL login of the bench user and gives the database its 200 accounts.
void preparePostgres(const QString& conninfo, int accounts) {
    dbe::HostConnection admin(QStringLiteral("POSTGRES"),
                              dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo}));
    admin.execute(
        QStringLiteral("DO $$ BEGIN CREATE ROLE gerente LOGIN IN ROLE kavro_user;"
                       " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
    const int have = admin
                         .execute(QStringLiteral("SELECT count(*) FROM kavro_fin.conta_corrente"
                                                 " WHERE incide_fluxo = 1 AND ativa = 'S'"))
                         .value(0, 0)
                         .toInt();
    if (have >= accounts)
        return;
    admin.execute(
        QStringLiteral(
            "INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa,"
            "   sequencial_agencia, numero_conta, digito, nome_conta, codigo_indice,"
            "   incide_fluxo, ativa, saldo_inicial)"
            " SELECT 100000 + n.i, c.codigo_empresa, c.sequencial_agencia,"
            "        to_char(100000 + n.i, 'FM000000'), '0', 'CONTA ADICIONAL ' || n.i,"
            "        c.codigo_indice, 1, 'S', 1000 + n.i"
            "   FROM generate_series(1, :extra::int) n(i)"
            "   JOIN kavro_fin.conta_corrente c"
            "     ON c.sequencial_conta_corrente = (SELECT min(sequencial_conta_corrente)"
            "                                         FROM kavro_fin.conta_corrente)"),
        {{QStringLiteral("extra"), accounts - have}});
    admin.execute(QStringLiteral("ANALYZE"));
}

// The user's connection, adopted by the library's alias as the host hands it over.
struct Session {
    explicit Session(const Backend& backend)
        : host(backend.driver, backend.params()) {
        bench::prepareReportSession(host);
        alias.setDatabaseName(data::libraryAlias);
        alias.setDriverName(backend.driver);
        alias.adopt(host.handle());
    }
    ~Session() { alias.release(); }
    dbe::HostConnection host;
    dbe::Database alias;
};

CashFlowDataSets::Parameters parameters(int days) {
    CashFlowDataSets::Parameters p;
    p.dataFinal = lastDay;
    p.dataInicial = lastDay.addDays(-(days - 1));
    p.dataBase = lastDay;
    p.especie = QStringLiteral("0");
    return p;
}

// The least and greatest key of the period's bank movements, as the data sets bind them.
std::pair<QVariant, QVariant> movementKeys(const CashFlowDataSets::Parameters& p) {
    dbe::Query keys(data::libraryAlias);
    keys.setSql(cashflow::sqlIntervaloMovimentos().in(data::currentDialect()));
    keys.paramByName(QStringLiteral("data_inicial")).setDate(p.dataInicial);
    keys.paramByName(QStringLiteral("data_final")).setDate(p.dataFinal);
    keys.paramByName(QStringLiteral("data_base")).setDate(p.dataBase);
    keys.open();
    keys.first();
    return {keys.field(0).value(), keys.field(1).value()};
}

QVariantMap bound(const CashFlowDataSets::Parameters& p, int quinzena) {
    const auto [first, last] = movementKeys(p);
    return {{QStringLiteral("movimento_inicial"), first},
            {QStringLiteral("movimento_final"), last},
            {QStringLiteral("data_inicial"), p.dataInicial},
            {QStringLiteral("data_final"), p.dataFinal},
            {QStringLiteral("data_base"), p.dataBase},
            {QStringLiteral("codigo_empresa"), p.codigoEmpresa},
            {QStringLiteral("empresa_local"), p.empresaLocal},
            {QStringLiteral("especie"), p.especie},
            {QStringLiteral("empresas"), QStringLiteral("[]")},
            {QStringLiteral("quinzena"), quinzena}};
}

void printPlan(Session& session, const QString& title, const data::DialectSql& sql,
               const QVariantMap& params) {
    const bool postgres = data::currentDialect() == data::Dialect::Postgres;
    const QString text = sql.in(data::currentDialect());
    // Only the parameters the statement names can be bound.
    QVariantMap used;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (text.contains(QLatin1Char(':') + it.key()))
            used.insert(it.key(), it.value());
    }
    std::printf("---- plan of %s\n", qPrintable(title));
    if (postgres) {
        // With the work memory the data sets give the statements.
        const QVariant previous =
            session.host.execute(cashflow::sqlMemoriaTrabalho().postgres).value(0, 0);
        const dbe::ResultSet plan = session.host.execute(
            QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF) ") + text, used);
        session.host.execute(cashflow::sqlRestauraMemoriaTrabalho().postgres,
                             {{QStringLiteral("anterior"), previous}});
        for (int r = 0; r < plan.rowCount(); ++r)
            std::printf("%s\n", qPrintable(plan.value(r, 0).toString()));
    } else {
        const dbe::ResultSet plan =
            session.host.execute(QStringLiteral("EXPLAIN QUERY PLAN ") + text, used);
        std::map<qint64, int> depth{{0, 0}};
        for (int r = 0; r < plan.rowCount(); ++r) {
            const qint64 id = plan.value(r, 0).toLongLong();
            const int d = depth[plan.value(r, 1).toLongLong()] + 1;
            depth[id] = d;
            std::printf("%*s%s\n", 2 * d, "", qPrintable(plan.value(r, 3).toString()));
        }
    }
    std::fflush(stdout);
}

// The floor statement. No classification, no company or species filter, no pivot: only the
// reading of the period's movements and their joins to the rows that give them an item.
const QString floorStatement = QStringLiteral(
    "SELECT codigo_empenho, data, sum(valor) FROM (\n"
    " SELECT m.codigo_empenho, m.data, m.valor FROM kavro_fin.movimento_bancario m\n"
    "  WHERE m.data >= :data_inicial AND m.data < :data_fim\n"
    "    AND NOT EXISTS (SELECT 1 FROM kavro_fin.pagamento_titulo p\n"
    "         WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario)\n"
    "    AND NOT EXISTS (SELECT 1 FROM kavro_fin.recebimento_titulo r\n"
    "         WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)\n"
    "    AND NOT EXISTS (SELECT 1 FROM kavro_fin.movimento_cheque_pre r\n"
    "         WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)\n"
    " UNION ALL\n"
    " SELECT c.codigo_empenho, m.data,\n"
    "        p.valor_liquido * CASE WHEN c.valor IS NULL THEN 1 ELSE c.valor / t.valor END\n"
    "   FROM kavro_fin.movimento_bancario m\n"
    "   JOIN kavro_fin.pagamento_titulo p\n"
    "     ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
    "   JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar\n"
    "   LEFT JOIN kavro_fin.custo_titulo_pagar c\n"
    "     ON c.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"
    "  WHERE m.data >= :data_inicial AND m.data < :data_fim\n"
    " UNION ALL\n"
    " SELECT t.codigo_empenho, m.data, r.valor_liquido FROM kavro_fin.movimento_bancario m\n"
    "   JOIN kavro_fin.recebimento_titulo r\n"
    "     ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
    "   JOIN kavro_fin.titulo_receber t\n"
    "     ON t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
    "  WHERE m.data >= :data_inicial AND m.data < :data_fim\n"
    " UNION ALL\n"
    " SELECT c.codigo_empenho, m.data, r.valor_liquido FROM kavro_fin.movimento_bancario m\n"
    "   JOIN kavro_fin.movimento_cheque_pre r\n"
    "     ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
    "   JOIN kavro_fin.cheque_pre c ON c.sequencial_cheque_pre = r.sequencial_cheque_pre\n"
    "  WHERE m.data >= :data_inicial AND m.data < :data_fim\n"
    ") movimento GROUP BY codigo_empenho, data\n");

void benchFloor(benchmark::State& state, const Backend& backend, int days) {
    Session session(backend);
    const auto p = parameters(days);
    dbe::Query query(data::libraryAlias);
    query.setSql(floorStatement);
    query.paramByName(QStringLiteral("data_inicial")).setDate(p.dataInicial);
    query.paramByName(QStringLiteral("data_fim")).setDate(p.dataFinal.addDays(1));
    int rows = 0;
    for (auto _ : state) {
        query.open();
        rows = query.recordCount();
        query.close();
    }
    state.counters["rows"] = rows;
}

void benchRelatorio(benchmark::State& state, const Backend& backend, int days) {
    Session session(backend);
    CashFlowDataSets dataSets;
    const auto p = parameters(days);
    int rows = 0;
    for (auto _ : state) {
        dataSets.openMovements(p);
        rows = dataSets.Q_Relatorio->recordCount();
        dataSets.Q_Relatorio->close();
    }
    state.counters["rows"] = rows;
}

// One of the balance statements for the fortnight of the period's middle.
void benchFortnight(benchmark::State& state, const Backend& backend, int days,
                    const data::DialectSql& sql) {
    Session session(backend);
    const auto p = parameters(days);
    const int quinzena = int(p.dataInicial.daysTo(p.dataFinal) / 15 / 2);
    dbe::Query query(data::libraryAlias);
    query.setSql(sql.in(data::currentDialect()));
    const QVariantMap values = bound(p, quinzena);
    for (const dbe::Param& param : query.params())
        query.paramByName(param.name()).setValue(values.value(param.name().toLower()));
    int rows = 0;
    for (auto _ : state) {
        query.open();
        rows = query.recordCount();
        query.close();
    }
    state.counters["rows"] = rows;
}

// The balance blocks of a whole run: the balances and the closing line of every fortnight, as
// the fortnight headers reopen them (the closing line's movements read once per run).
void benchEveryFortnight(benchmark::State& state, const Backend& backend, int days) {
    Session session(backend);
    CashFlowDataSets dataSets;
    const auto p = parameters(days);
    int lines = 0;
    for (auto _ : state) {
        dataSets.resolveCompanyFilter(QString()); // a new run
        lines = 0;
        for (int q = 0; q < CashFlowDataSets::fortnightCount(p); ++q) {
            dataSets.openBalances(p, q);
            lines += dataSets.Q_SaldoFinal->recordCount();
        }
    }
    state.counters["closing_lines"] = lines;
}

// Sets the day summary's marks of the period as the database's writers and its upkeep do: with
// every day marked, by a writer's change to every movement of the period (a column the cash flow
// reads and the balances do not, set to what it holds, so no figure changes and the triggers mark
// each day once); with none, by the maintenance tool's summing (kavro-fluxo-resumo
// --refresh-summary, through its library), which first sums whatever is marked.
void markPeriod(const Backend& backend, const CashFlowDataSets::Parameters& p, bool everyDay) {
    const bool postgres = backend.driver == QLatin1String("POSTGRES");
    dbe::HostConnection owner(backend.driver, backend.ownerParams());
    if (!postgres)
        bench::enableRole(owner, backend.driver);
    kavro::maintenance::SummaryMaintenance upkeep(owner);
    upkeep.refresh();
    if (!everyDay)
        return;
    owner.execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario"
                                 "   SET codigo_empenho = codigo_empenho"
                                 " WHERE data >= :primeiro AND data < :depois"),
                  {{QStringLiteral("primeiro"), p.dataInicial},
                   {QStringLiteral("depois"), p.dataFinal.addDays(1)}});
    const int marked = owner
                           .execute(QStringLiteral("SELECT count(DISTINCT dia) FROM"
                                                   " kavro_fin.fluxo_caixa_pendente"
                                                   " WHERE dia >= :primeiro AND dia <= :ultimo"),
                                    {{QStringLiteral("primeiro"), p.dataInicial},
                                     {QStringLiteral("ultimo"), p.dataFinal}})
                           .value(0, 0)
                           .toInt();
    std::fprintf(stderr, "%s: %d of %lld days marked\n", qPrintable(backend.label), marked,
                 static_cast<long long>(p.dataInicial.daysTo(p.dataFinal) + 1));
    if (postgres)
        owner.execute(QStringLiteral("ANALYZE kavro_fin.fluxo_caixa_pendente"));
}

// The period's movements read as a run reads them, with every day of the period marked or none:
// the marked days come from the movement tables, the others from the summary.
void benchMarkedDays(benchmark::State& state, const Backend& backend, int days, bool everyDay) {
    const auto p = parameters(days);
    try {
        markPeriod(backend, p, everyDay);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Session session(backend);
    CashFlowDataSets dataSets;
    int rows = 0;
    for (auto _ : state) {
        dataSets.openMovements(p);
        rows = dataSets.Q_Relatorio->recordCount();
        dataSets.Q_Relatorio->close();
    }
    state.counters["rows"] = rows;
    markPeriod(backend, p, false);
}

void registerBenchmarks(const Backend& backend) {
    const std::string label = backend.label.toStdString();
    for (int days : {31, 365}) {
        const std::string suffix = "/" + label + "/" + std::to_string(days) + "days";
        benchmark::RegisterBenchmark(("Floor" + suffix).c_str(), [backend,
                                                                  days](benchmark::State& state) {
            benchFloor(state, backend, days);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("Q_Relatorio" + suffix).c_str(),
            [backend, days](benchmark::State& state) { benchRelatorio(state, backend, days); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Q_Saldo" + suffix).c_str(), [backend,
                                                                    days](benchmark::State& state) {
            benchFortnight(state, backend, days, cashflow::sqlSaldo());
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("Saldos_EveryFortnight" + suffix).c_str(),
            [backend, days](benchmark::State& state) { benchEveryFortnight(state, backend, days); })
            ->Unit(benchmark::kMillisecond);
        for (const bool everyDay : {false, true})
            benchmark::RegisterBenchmark(
                ("Q_Relatorio_Marked" + suffix + (everyDay ? "/every" : "/none")).c_str(),
                [backend, days, everyDay](benchmark::State& state) {
                    benchMarkedDays(state, backend, days, everyDay);
                })
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The report's pages are laid out with real fonts; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The statement that reads the period's movements from the summary and the marked days, as
    // the server gets it, to plan by hand (psql's EXPLAIN with the marks of one's choice).
    if (qEnvironmentVariableIsSet("KAVRO_BENCH_PRINT_SQL")) {
        const auto& sql = cashflow::sqlMovimentoPeriodo(cashflow::MovementSource::DaySummary);
        std::printf("-- SQLite\n%s\n-- PostgreSQL\n%s\n", qPrintable(sql.sqlite),
                    qPrintable(sql.postgres));
        return 0;
    }
    const QString pg = qEnvironmentVariable("KAVRO_BENCH_PG_CONNINFO");
    if (!pg.isEmpty())
        preparePostgres(pg, wantedAccounts());
    for (const Backend& backend : backends()) {
        Session session(backend);
        for (int days : {31, 365}) {
            const auto p = parameters(days);
            const QString on = QStringLiteral(" on %1, %2 days").arg(backend.label).arg(days);
            // The report's rows and the closing movements read the session's table of the
            // period's movements, which the data sets fill; its filling is the reading of the
            // movement tables (PostgreSQL's EXPLAIN ANALYZE fills it again).
            CashFlowDataSets dataSets;
            dataSets.openMovements(p);
            printPlan(session, QStringLiteral("Q_Relatorio") + on, cashflow::sqlRelatorio(),
                      bound(p, 0));
            printPlan(session, QStringLiteral("closing movements") + on,
                      cashflow::sqlMovimentoQuinzenas(), bound(p, 0));
            session.host.execute(cashflow::sqlLimpaMovimentoPeriodo().in(data::currentDialect()));
            printPlan(session, QStringLiteral("period's movements") + on,
                      cashflow::sqlMovimentoPeriodo(), bound(p, 0));
            // What the data sets read when the database keeps the summary by day.
            if (session.host.execute(cashflow::sqlResumoDiario().in(data::currentDialect()))
                    .value(0, 0)
                    .toInt() == 1) {
                session.host.execute(
                    cashflow::sqlLimpaMovimentoPeriodo().in(data::currentDialect()));
                printPlan(session, QStringLiteral("period's movements from the day summary") + on,
                          cashflow::sqlMovimentoPeriodo(cashflow::MovementSource::DaySummary),
                          bound(p, 0));
            }
            // What the preview reads before page 1: the first fortnight only.
            session.host.execute(cashflow::sqlLimpaMovimentoPeriodo().in(data::currentDialect()));
            QVariantMap firstFortnight = bound(p, 0);
            firstFortnight.insert(QStringLiteral("quinzena_inicial"), 0);
            firstFortnight.insert(QStringLiteral("quinzena_final"), 0);
            // The plan is the same for any bounds; the data sets bind each part's own.
            for (const char* part : {"_quinzenas", "_anteriores"}) {
                firstFortnight.insert(QStringLiteral("movimento_inicial") + QLatin1String(part),
                                      firstFortnight.value(QStringLiteral("movimento_inicial")));
                firstFortnight.insert(QStringLiteral("movimento_final") + QLatin1String(part),
                                      firstFortnight.value(QStringLiteral("movimento_final")));
            }
            printPlan(session, QStringLiteral("first fortnight's movements") + on,
                      cashflow::sqlMovimentoPeriodoQuinzenas(), firstFortnight);
            dataSets.Q_Relatorio->close();
            printPlan(session, QStringLiteral("floor") + on,
                      data::DialectSql{floorStatement, floorStatement},
                      {{QStringLiteral("data_inicial"), p.dataInicial},
                       {QStringLiteral("data_fim"), p.dataFinal.addDays(1)}});
        }
        const auto year = parameters(365);
        printPlan(session,
                  QStringLiteral("Q_Saldo on %1, 365 days, fortnight 12").arg(backend.label),
                  cashflow::sqlSaldo(), bound(year, 12));
        registerBenchmarks(backend);
        registerCashFlowReportBenchmarks(backend.label, backend.driver, backend.params, lastDay);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
