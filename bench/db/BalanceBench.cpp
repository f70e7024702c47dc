// Cost of the bank-balance part of the cash-flow report on the embedded engine: each printed
// fortnight asks kavro_saldo_anterior and kavro_valor_indice 15 times per account.
//
// Database: $KAVRO_BENCH_DATABASE (a Kavro database folder) or, without it, demo data with
// $KAVRO_BENCH_MOVEMENTS bank movements (default 1,000,000) generated into a scratch folder.

#include "../BenchRole.h"
#include "SqliteDemoLoader.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dbe/HostConnection.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <memory>

namespace {

// Times the balance and index functions on the embedded database, once as a whole fortnight's
// query and once as a single call. One database is found or generated on first use and shared;
// each benchmark opens its own prepared session on it and times only the executions of a statement
// prepared beforehand. The day below ends the generated data and is also the day the queried dates
// are counted back from, so data and queries stay in step.
const QDate lastDay(2026, 6, 30);

struct BenchDatabase {
    std::unique_ptr<QTemporaryDir> scratch;
    QString folder;
};

// Picks or builds the database once, in the initializer of a function-local static. The static
// owns the scratch folder, which therefore stays on disk until the process exits; for a given
// database scratch is null and nothing is removed.
const BenchDatabase& benchDatabase() {
    static const BenchDatabase db = [] {
        BenchDatabase d;
        d.folder = qEnvironmentVariable("KAVRO_BENCH_DATABASE");
        if (!d.folder.isEmpty())
            return d;
        d.scratch = std::make_unique<QTemporaryDir>();
        d.folder = d.scratch->filePath(QStringLiteral("demo"));
        kavro::demo::DemoOptions options;
        options.lastDay = lastDay;
        bool ok = false;
        options.movements = qEnvironmentVariableIntValue("KAVRO_BENCH_MOVEMENTS", &ok);
        // Unset or non-numeric text clears ok, and zero or a negative number is turned away here,
        // so all of them end at the default.
        if (!ok || options.movements <= 0)
            options.movements = 1000000;
        std::fprintf(stderr, "generating %lld bank movements...\n",
                     static_cast<long long>(options.movements));
        kavro::demo::loadSqliteDemo(d.folder, options, bench::rolePassword());
        return d;
    }();
    return db;
}

std::unique_ptr<dbe::HostConnection> connect() {
    auto session = std::make_unique<dbe::HostConnection>(
        QStringLiteral("SQLITE"),
        kavro::sqlite_server::connectionParams(benchDatabase().folder, QStringLiteral("GERENTE")));
    bench::prepareReportSession(*session);
    return session;
}

// The balances of one fortnight for every account in the cash flow, as the report computes them.
const QString fortnightBalances = QStringLiteral(
    "WITH RECURSIVE dia(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM dia WHERE k < 14)"
    " SELECT c.sequencial_conta_corrente,"
    "        sum(kavro_saldo_anterior(c.sequencial_conta_corrente,"
    "                                 date(:data_inicial, '+' || (:quinzena * 15 + k) || ' days'))"
    "            * kavro_valor_indice(c.codigo_indice,"
    "                                 date(:data_inicial, '+' || (:quinzena * 15 + k) || ' days')))"
    "   FROM kavro_fin.conta_corrente c"
    "   JOIN kavro_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia"
    "   CROSS JOIN dia"
    "  WHERE c.incide_fluxo = 1 AND c.ativa = 'S'"
    "    AND c.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)"
    "  GROUP BY c.sequencial_conta_corrente");

void BM_FortnightBalances(benchmark::State& state) {
    auto connection = connect();
    dbe::HostStatement statement = connection->prepare(fortnightBalances);
    // Six months before 2026-06-30 is 2025-12-30. Twelve fortnights cover the offsets 0 to 179
    // days, so the last day asked for is 2026-06-27 and no query goes past lastDay.
    const QDate start = lastDay.addMonths(-6);
    int fortnight = 0;
    qint64 calls = 0;
    for (auto _ : state) {
        const dbe::ResultSet rows = statement.execute(QVariantMap{
            {QStringLiteral("data_inicial"), start}, {QStringLiteral("quinzena"), fortnight}});
        // One row per account, each summed over 15 days with two functions a day: 10 accounts
        // count as 10 * 15 * 2 = 300 calls.
        calls += qint64(rows.rowCount()) * 15 * 2;
        fortnight = (fortnight + 1) % 12;
        benchmark::DoNotOptimize(rows.rowCount());
    }
    state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FortnightBalances)->Unit(benchmark::kMillisecond);

void BM_SingleBalance(benchmark::State& state) {
    auto connection = connect();
    dbe::HostStatement statement =
        connection->prepare(QStringLiteral("SELECT kavro_saldo_anterior(:conta, :dia)"));
    int day = 0;
    for (auto _ : state) {
        // Account and day move together, so consecutive calls differ in both: day = 12 asks for
        // account 3 on 2026-06-18. The pairs repeat after 730 calls.
        const dbe::ResultSet rows =
            statement.execute(QVariantMap{{QStringLiteral("conta"), 1 + day % 10},
                                          {QStringLiteral("dia"), lastDay.addDays(-(day % 365))}});
        ++day;
        benchmark::DoNotOptimize(rows.rowCount());
    }
}
BENCHMARK(BM_SingleBalance)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Forces the generation now, so its message and its wait come before the first benchmark
    // instead of in the middle of the results.
    benchDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
