// Time of the cash-flow report's statements alone on the embedded database: the movements of a
// month and of a whole year, and the bank balances and closing line of one fortnight. Before
// timing, prints the query plans of the movements and the balances.
//
// Database: a copy of $KAVRO_BENCH_DATABASE (a Kavro database folder) or, without it, demo data
// with $KAVRO_BENCH_MOVEMENTS bank movements (default 1,000,000) over the year up to 2026-06-30.
// The copy gets accounts without movements added until 200 accounts are in the cash flow
// ($KAVRO_BENCH_ACCOUNTS), since the balances cost grows with the accounts.

#include "SqliteDemoLoader.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dbe/HostConnection.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <map>
#include <memory>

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
            kavro::demo::loadSqliteDemo(target, options, QStringLiteral("bench"));
        }
        bool ok = false;
        int accounts = qEnvironmentVariableIntValue("KAVRO_BENCH_ACCOUNTS", &ok);
        padAccounts(target, ok && accounts > 0 ? accounts : 200);
        return target;
    }();
    return folder;
}

// The user's connection, adopted by the library's alias as the host hands it over.
struct Session {
    Session()
        : host(QStringLiteral("SQLITE"),
               kavro::sqlite_server::connectionParams(benchFolder(), user)) {
        alias.setDatabaseName(data::libraryAlias);
        alias.setDriverName(QStringLiteral("SQLITE"));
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

QVariantMap bound(const CashFlowDataSets::Parameters& p, int quinzena) {
    return {{QStringLiteral("data_inicial"), p.dataInicial},
            {QStringLiteral("data_final"), p.dataFinal},
            {QStringLiteral("data_base"), p.dataBase},
            {QStringLiteral("codigo_empresa"), p.codigoEmpresa},
            {QStringLiteral("empresa_local"), p.empresaLocal},
            {QStringLiteral("especie"), p.especie},
            {QStringLiteral("quinzena"), quinzena}};
}

void printPlan(dbe::HostConnection& host, const char* title, const QString& sql,
               const QVariantMap& params) {
    // Only the parameters the statement names can be bound.
    QVariantMap used;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (sql.contains(QLatin1Char(':') + it.key()))
            used.insert(it.key(), it.value());
    }
    const dbe::ResultSet plan = host.execute(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, used);
    std::map<qint64, int> depth{{0, 0}};
    std::printf("---- plan of %s\n", title);
    for (int r = 0; r < plan.rowCount(); ++r) {
        const qint64 id = plan.value(r, 0).toLongLong();
        const int d = depth[plan.value(r, 1).toLongLong()] + 1;
        depth[id] = d;
        std::printf("%*s%s\n", 2 * d, "", qPrintable(plan.value(r, 3).toString()));
    }
    std::fflush(stdout);
}

void BM_Relatorio(benchmark::State& state) {
    Session session;
    CashFlowDataSets dataSets;
    const auto p = parameters(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        dataSets.openRelatorio(p);
        rows = dataSets.Q_Relatorio->recordCount();
        dataSets.Q_Relatorio->close();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Relatorio)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

// One of the balance statements for the fortnight of the period's middle.
void runFortnight(benchmark::State& state, const data::DialectSql& sql) {
    Session session;
    const auto p = parameters(int(state.range(0)));
    const int quinzena = int(p.dataInicial.daysTo(p.dataFinal) / 15 / 2);
    dbe::Query query(data::libraryAlias);
    query.setSql(sql.sqlite);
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

void BM_Saldo(benchmark::State& state) {
    runFortnight(state, cashflow::sqlSaldo());
}
BENCHMARK(BM_Saldo)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

void BM_SaldoFinal(benchmark::State& state) {
    runFortnight(state, cashflow::sqlSaldoFinal());
}
BENCHMARK(BM_SaldoFinal)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Session session;
        const auto p = parameters(365);
        printPlan(session.host, "Q_Relatorio", cashflow::sqlRelatorio().sqlite, bound(p, 0));
        printPlan(session.host, "Q_Saldo", cashflow::sqlSaldo().sqlite, bound(p, 0));
        printPlan(session.host, "Q_SaldoFinal", cashflow::sqlSaldoFinal().sqlite, bound(p, 0));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
