// What the server objects cost the database's writers: the same writes on a Kavro database with
// every trigger of ours (daily balances and day summary) and on one with none, in one run, as
// ratios. Then the summing of a year of marked days beside the floor (one grouping of the same
// rows with nothing written).
//
//   db_writer_bench [--movements N] [--pg CONNINFO]
// SQLite always (scratch folders); PostgreSQL when a conninfo of a login that may create
// databases is given (scratch databases, dropped at the end). Prints one line per measure.
#include "../BenchRole.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dbe/HostConnection.h>
#include <kavro/maintenance/SummaryMaintenance.h>
#include <kavro/postgres_server/PostgresServer.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Loads the same rows into two databases, one keeping its triggers and one without them, and
// prints the timings side by side as ratios. main creates the pair for SQLite and, when asked, for
// PostgreSQL; measure runs the stages in a fixed order and report prints both results. The stages
// build on each other: titles must exist before settlements name them, and movement numbers carry
// on from one stage to the next. The exit status comes from the day checks on the databases with
// triggers, not from the timings.
constexpr int accounts = 3;
const QDate firstDay(2025, 1, 1);

// One database to measure. The driver name selects the SQL dialect in dropTriggers and measure;
// triggers says whether measure leaves the server objects in place and runs the checks and the
// summing.
struct Target {
    QString driver;
    dbe::ParamList params;
    bool triggers;
};

// Opens a fresh session on the target. measure uses it for its main session and again inside each
// client thread, so no connection is shared between threads.
std::unique_ptr<dbe::HostConnection> connect(const Target& t) {
    auto c = std::make_unique<dbe::HostConnection>(t.driver, t.params);
    bench::enableRole(*c, t.driver);
    return c;
}

// Maps a movement number to a day of 2025, which has 365 days: 0 gives 2025-01-01, 364 gives
// 2025-12-31 and 365 starts over at 2025-01-01. No movement leaves the year that the UPDATE and
// the summing filter on.
QString day(int i) {
    return firstDay.addDays(i % 365).toString(Qt::ISODate);
}

// Movement i and, for two in three, its settlement (a payment or a receipt of title i).
QString movementRow(int i) {
    // Movement 7 becomes (7, 5, 2, '2025-01-08', 1, 2, 101, 8.25): account 7 % 3 + 1, kind 7 % 2 +
    // 1, amount 7 + 1.25. The kinds 1 and 2 and the accounts 1 to 3 are those setUpRows creates.
    return QStringLiteral("(%1, 5, %2, '%3', 1, %4, 101, %5)")
        .arg(i)
        .arg(i % accounts + 1)
        .arg(day(i))
        .arg(i % 2 + 1)
        .arg(double(i % 997) + 1.25);
}

const QString movementInsert = QStringLiteral(
    "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa,"
    " sequencial_conta_corrente, data, codigo_historico, codigo_especie_movimento,"
    " codigo_empenho, valor) VALUES ");

// Writes the rows that movements and settlements refer to, the referred ones first, in a single
// transaction. Titles are numbered from 0 in both tables, so that movement i can settle title i of
// either kind. The tables are expected to be empty, since the keys are fixed.
void setUpRows(dbe::HostConnection& c, int titles) {
    c.beginTransaction();
    c.execute(QStringLiteral("INSERT INTO kavro_fin.especie_movimento (codigo_especie_movimento,"
                             " descricao, tipo) VALUES (1, 'CREDITO', 'C'), (2, 'DEBITO', 'D')"));
    c.execute(QStringLiteral("INSERT INTO kavro_fin.historico_bancario"
                             " (codigo_historico_bancario, descricao) VALUES (1, 'H')"));
    c.execute(QStringLiteral("INSERT INTO kavro_fin.banco VALUES (1, 'B')"));
    c.execute(QStringLiteral("INSERT INTO kavro_fin.agencia (sequencial_agencia, codigo_banco,"
                             " codigo_agencia, nome_agencia) VALUES (1, 1, '1', 'A')"));
    // arg replaces all three places of %1, so account 2 is inserted as (2, 5, 1, '2', 'C2').
    for (int a = 1; a <= accounts; ++a)
        c.execute(QStringLiteral("INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente,"
                                 " codigo_empresa, sequencial_agencia, numero_conta, nome_conta)"
                                 " VALUES (%1, 5, 1, '%1', 'C%1')")
                      .arg(a));
    // A thousand titles per statement keeps the SQL text bounded; the std::min cuts the last batch
    // short, so 2500 titles go in as 1000, 1000 and 500.
    for (int from = 0; from < titles; from += 1000) {
        QStringList pay, receive;
        for (int i = from; i < std::min(titles, from + 1000); ++i) {
            pay << QStringLiteral("(%1, 5, 5, 1000, 201, 'P')").arg(i);
            receive << QStringLiteral("(%1, 5, 5, 1000, 101, 'R')").arg(i);
        }
        c.execute(QStringLiteral("INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar,"
                                 " codigo_empresa, codigo_empresa_local, valor, codigo_empenho,"
                                 " origem) VALUES ") +
                  pay.join(QLatin1Char(',')));
        c.execute(QStringLiteral("INSERT INTO kavro_fin.titulo_receber"
                                 " (sequencial_titulo_receber, codigo_empresa,"
                                 " codigo_empresa_local, valor, codigo_empenho, origem) VALUES ") +
                  receive.join(QLatin1Char(',')));
    }
    c.commit();
}

// Turns the target into the bare database, working on the triggers of the kavro_fin schema only.
// It has to run after the schema exists and before the first timed write.
void dropTriggers(dbe::HostConnection& c, const QString& driver) {
    if (driver == QLatin1String("SQLITE")) {
        const dbe::ResultSet t = c.execute(
            QStringLiteral("SELECT name FROM kavro_fin.sqlite_master WHERE type = 'trigger'"));
        for (int r = 0; r < t.rowCount(); ++r)
            c.execute(QStringLiteral("DROP TRIGGER kavro_fin.%1").arg(t.value(r, 0).toString()));
        return;
    }
    // DISABLE TRIGGER USER leaves PostgreSQL's internal constraint triggers on, so foreign keys
    // are still checked and the bare side differs only by the user triggers.
    c.execute(QStringLiteral("DO $$ DECLARE t record; BEGIN FOR t IN SELECT tablename FROM"
                             " pg_tables WHERE schemaname = 'kavro_fin' LOOP EXECUTE"
                             " format('ALTER TABLE kavro_fin.%I DISABLE TRIGGER USER',"
                             " t.tablename); END LOOP; END $$"));
}

// Movements first..first+count-1 and their settlements, 1,000 rows a statement.
void writeMovements(dbe::HostConnection& c, int first, int count) {
    // The caller owns the transaction: the bulk load wraps all batches in one, the latency loop
    // wraps a single movement. Titles with the same numbers must already exist.
    for (int from = first; from < first + count; from += 1000) {
        QStringList moves, pays, receipts;
        for (int i = from; i < std::min(first + count, from + 1000); ++i) {
            moves << movementRow(i);
            // The remainder decides the settlement, and its own number, its title and its movement
            // are all i. Movement 6 gets payment 6, movement 7 gets receipt 7, and movement 8 gets
            // none.
            if (i % 3 == 0)
                pays << QStringLiteral("(%1, %1, %1, '%2', 10, 10)").arg(i).arg(day(i));
            else if (i % 3 == 1)
                receipts << QStringLiteral("(%1, %1, %1, '%2', 10, 10)").arg(i).arg(day(i));
        }
        // Movements go in before the settlements that name them.
        c.execute(movementInsert + moves.join(QLatin1Char(',')));
        // A list can be empty, and with a single movement at least one of the two is; VALUES with
        // no rows would be a syntax error.
        if (!pays.isEmpty())
            c.execute(QStringLiteral("INSERT INTO kavro_fin.pagamento_titulo"
                                     " (sequencial_pagamento_titulo, sequencial_titulo_pagar,"
                                     " sequencial_movimento_bancario, data_pagamento, valor_pago,"
                                     " valor_liquido) VALUES ") +
                      pays.join(QLatin1Char(',')));
        if (!receipts.isEmpty())
            c.execute(QStringLiteral("INSERT INTO kavro_fin.recebimento_titulo"
                                     " (sequencial_recebimento_titulo, sequencial_titulo_receber,"
                                     " sequencial_movimento_bancario, data_recebimento,"
                                     " valor_recebido, valor_liquido) VALUES ") +
                      receipts.join(QLatin1Char(',')));
    }
}

double seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

struct Figures {
    // Times are in seconds, pairThroughput in transactions per second. summing and floor stay 0 on
    // a database without triggers, where those stages are skipped.
    double bulk = 0, median = 0, p95 = 0, pairThroughput = 0, update = 0, summing = 0, floor = 0;
    // Days the checker found wrong after the writes (marked days read from the movements) and
    // after the summing; -1 when not checked (no triggers, nothing to keep right).
    int wrongAfterWrites = -1, wrongAfterSumming = -1;
};

// Every differing day of the whole database, as kavro-fluxo-resumo --check-summary lists them.
int wrongDays(dbe::HostConnection& c) {
    const kavro::maintenance::CheckResult result =
        kavro::maintenance::SummaryMaintenance(c).check();
    // The differing days go to stderr, which keeps the table of figures on stdout readable.
    for (const kavro::maintenance::SummaryDifference& d : result.differences)
        std::fprintf(stderr, "  %s\n",
                     qPrintable(kavro::maintenance::SummaryMaintenance::describe(d)));
    return int(result.differences.size());
}

// Runs all stages on one fresh database and returns its figures. Movement numbers never repeat
// across stages: with 100000 movements the bulk load takes 0 to 99999, the one-row transactions
// 100000 to 101999, and the two clients 102000 to 102499 and 102500 to 102999.
Figures measure(const Target& t, int movements) {
    Figures f;
    const auto c = connect(t);
    // Settlements reach number movements + 1999 at most, since the two clients write none, so the
    // extra 20000 titles cover them with room to spare. This load and the trigger removal stay
    // outside the timings.
    setUpRows(*c, movements + 20000);
    if (!t.triggers)
        dropTriggers(*c, t.driver);

    QElapsedTimer clock;
    clock.start();
    // The time includes building the SQL text as well as the commit. That work is the same on both
    // databases, so it draws the ratio slightly towards 1.
    c->beginTransaction();
    writeMovements(*c, 0, movements);
    c->commit();
    f.bulk = seconds(clock);

    std::vector<double> latencies;
    for (int i = 0; i < 2000; ++i) {
        const int key = movements + i;
        clock.restart();
        c->beginTransaction();
        // One movement and, for two in three, its settlement: a transaction here holds one or two
        // INSERT statements.
        writeMovements(*c, key, 1);
        c->commit();
        latencies.push_back(seconds(clock));
    }
    std::sort(latencies.begin(), latencies.end());
    // With 2000 sorted samples these are the elements at index 1000, the upper of the two middle
    // ones, and at index 1900.
    f.median = latencies[latencies.size() / 2];
    f.p95 = latencies[latencies.size() * 95 / 100];

    // Two clients, each 500 one-row transactions on the same day and account.
    clock.restart();
    std::vector<std::thread> clients;
    for (int k = 0; k < 2; ++k)
        clients.emplace_back([&, k] {
            // An exception that left a thread's function would end the whole process through
            // std::terminate, so it is caught here and reported with the client's number.
            try {
                const auto own = connect(t);
                // The embedded database has one writer at a time: the other one waits its turn.
                if (t.driver == QLatin1String("SQLITE"))
                    own->execute(QStringLiteral("PRAGMA busy_timeout = 60000"));
                for (int i = 0; i < 500; ++i) {
                    const int key = movements + 2000 + k * 500 + i;
                    own->beginTransaction();
                    own->execute(
                        movementInsert +
                        QStringLiteral("(%1, 5, 1, '2025-06-01', 1, 1, 101, 3.5)").arg(key));
                    own->commit();
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "client %d: %s\n", k, e.what());
            }
        });
    for (auto& client : clients)
        client.join();
    f.pairThroughput = 1000.0 / seconds(clock);

    // All movements lie in 2025, so the statement touches all of them, movements + 3000 rows, in
    // one implicit transaction.
    clock.restart();
    c->execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor = valor + 1"
                              " WHERE data >= '2025-01-01' AND data < '2026-01-01'"));
    f.update = seconds(clock);

    if (t.triggers) {
        // This check has to come before the summing, while the written days are still only marked;
        // the second one looks at the same days once they are summed. Neither runs while the clock
        // is being read.
        f.wrongAfterWrites = wrongDays(*c);
        clock.restart();
        // The outer count and sum reduce the groups to a single row, so the floor measures the
        // grouping and not the transfer of its result.
        c->execute(QStringLiteral("SELECT count(*), sum(valor) FROM (SELECT data, extrato,"
                                  " codigo_empresa, codigo_empresa_local, codigo_especie_movimento,"
                                  " origem, codigo_empenho, empenho_caixa, sum(valor) valor"
                                  " FROM kavro_fin.fluxo_caixa_movimento"
                                  " WHERE data >= '2025-01-01' AND data < '2026-01-01'"
                                  " GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) x"));
        f.floor = seconds(clock);
        clock.restart();
        // The same work is requested in two ways: on SQLite by inserting a request row, on
        // PostgreSQL by calling a function.
        if (t.driver == QLatin1String("SQLITE"))
            c->execute(
                QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_atualiza (pedido) VALUES (1)"));
        else
            c->execute(QStringLiteral("SELECT kavro_fin.atualiza_fluxo_caixa_dia()"));
        f.summing = seconds(clock);
        f.wrongAfterSumming = wrongDays(*c);
    }
    return f;
}

// Prints the figures of one server, the database with triggers first. For times a ratio above 1
// means the triggers cost something, 2.0 s against 1.6 s being 1.25x; for transactions per second
// the cost shows below 1, 400 against 500 being 0.80x.
void report(const QString& driver, const Figures& with, const Figures& without, int movements) {
    std::printf("%s, %d movements (+ settlements of two in three), %d accounts\n",
                qPrintable(driver), movements, accounts);
    std::printf("  bulk load in one transaction   %8.3f s / %8.3f s bare = %.2fx\n", with.bulk,
                without.bulk, with.bulk / without.bulk);
    std::printf("  one-row transactions, median   %8.3f ms / %8.3f ms bare = %.2fx\n",
                with.median * 1e3, without.median * 1e3, with.median / without.median);
    std::printf("  one-row transactions, p95      %8.3f ms / %8.3f ms bare = %.2fx\n",
                with.p95 * 1e3, without.p95 * 1e3, with.p95 / without.p95);
    std::printf("  two clients, same day (tx/s)   %8.1f / %8.1f bare = %.2fx\n",
                with.pairThroughput, without.pairThroughput,
                with.pairThroughput / without.pairThroughput);
    std::printf("  UPDATE of a year's movements   %8.3f s / %8.3f s bare = %.2fx\n", with.update,
                without.update, with.update / without.update);
    // Both numbers come from the database with triggers, as the other one never runs these stages.
    std::printf("  summing a year of marked days  %8.3f s / floor %8.3f s = %.2fx\n", with.summing,
                with.floor, with.summing / with.floor);
    std::printf("  --check-summary: %d day(s) wrong after the writes, %d after the summing\n",
                with.wrongAfterWrites, with.wrongAfterSumming);
    // Flushed so that the SQLite figures show at once, even through a pipe, while the PostgreSQL
    // run is still going.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The whole run by the benchmark's own clock, to hold against an outside stopwatch (time).
    QElapsedTimer wholeRun;
    wholeRun.start();
    // Prints the total time and hands the status back, so that it can wrap the value of a return
    // statement.
    const auto finish = [&](int status) {
        std::printf("whole run by the benchmark's clock: %.1f s\n", seconds(wholeRun));
        return status;
    };
    int movements = 100000;
    QString pg;
    const QStringList args = app.arguments();
    // Options are read as name and value pairs. A last name without a value is ignored, and so is
    // a pair with an unknown name.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--movements"))
            movements = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--pg"))
            pg = args[i + 1];
    }

    QTemporaryDir scratch;
    Figures sqlite[2];
    // Index 0 is the database with triggers and index 1 the bare one; report relies on that order.
    // The scratch folder holds both and is removed when main returns.
    for (int k = 0; k < 2; ++k) {
        const QString folder = scratch.filePath(k ? QStringLiteral("bare") : QStringLiteral("all"));
        kavro::sqlite_server::createDatabase(folder, {bench::rolePassword(), false});
        sqlite[k] = measure(
            {QStringLiteral("SQLITE"), kavro::sqlite_server::connectionParams(folder), k == 0},
            movements);
    }
    report(QStringLiteral("SQLite"), sqlite[0], sqlite[1], movements);
    // Figures of a database left wrong are no figures: the run fails.
    const auto clean = [](const Figures& f) {
        return f.wrongAfterWrites == 0 && f.wrongAfterSumming == 0;
    };
    // Only index 0 is tested: the bare database keeps -1 in both counts, which would read as a
    // failure.
    int status = clean(sqlite[0]) ? 0 : 1;

    if (pg.isEmpty())
        return finish(status);
    dbe::HostConnection server(QStringLiteral("POSTGRES"),
                               dbe::ParamList({QStringLiteral("CONNINFO=") + pg}));
    Figures postgres[2];
    for (int k = 0; k < 2; ++k) {
        const QString name = QStringLiteral("kavro_bench_escritores_%1").arg(k);
        // A run that stopped early can leave its database behind, and CREATE DATABASE fails on an
        // existing name.
        server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        server.execute(QStringLiteral("CREATE DATABASE %1").arg(name));
        // The name is appended as a keyword, so the given conninfo has to be in keyword=value form
        // and not a URI.
        const dbe::ParamList params({QStringLiteral("CONNINFO=%1 dbname=%2").arg(pg, name)});
        {
            // The owner's session lives only in this block. PostgreSQL refuses to drop a database
            // that still has sessions, and the sessions of measure are local to it for the same
            // need.
            dbe::HostConnection owner(QStringLiteral("POSTGRES"), params);
            kavro::postgres_server::createSchemas(owner);
        }
        postgres[k] = measure({QStringLiteral("POSTGRES"), params, k == 0}, movements);
        server.execute(QStringLiteral("DROP DATABASE %1").arg(name));
    }
    report(QStringLiteral("PostgreSQL"), postgres[0], postgres[1], movements);
    // A failure found on SQLite is kept even when PostgreSQL passes.
    return finish(clean(postgres[0]) ? status : 1);
}
