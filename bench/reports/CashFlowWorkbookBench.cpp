// The cash-flow report as a workbook against the same report as a PDF, in one run of one
// process: the 365 days up to 2026-06-30, analytical (every day column, one row per item).
// Prints the time of each export, their ratio (the workbook aims at no more than the PDF) and
// the peak memory each adds above what the run holds before it.
//
// Database: $KAVRO_BENCH_DATABASE (a Kavro database folder, used as it is) or, without it, demo
// data with $KAVRO_BENCH_MOVEMENTS bank movements (default 200,000) in a scratch folder.
// $KAVRO_BENCH_REPEAT runs each export that many times (default 3) and keeps the fastest.

#include "../BenchRole.h"
#include "SqliteDemoLoader.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/Field.h"
#include "dbe/HostConnection.h"
#include "dbe/Query.h"
#include "report/PageModel.h"
#include "report/Report.h"
#include "reports/CashFlowRun.h"
#include "reports/CashFlowWorkbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <kavro/sqlite_server/SqliteServer.h>

namespace {

const QDate lastDay(2026, 6, 30);

// Peak resident memory of the process in KiB since the last reset.
long peakKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Starts the peak over from the present resident size (Linux: clear_refs 5).
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Measure {
    double seconds = 1e300;
    long peakAboveKib = 0;
};

Measure measure(int repeat, const std::function<void()>& work) {
    Measure m;
    for (int i = 0; i < repeat; ++i) {
        const long before = residentKib();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        work();
        m.seconds = std::min(m.seconds, double(clock.nsecsElapsed()) / 1e9);
        m.peakAboveKib = std::max(m.peakAboveKib, peakKib() - before);
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kavro::sqlite_server::registerConnectionSetup();

    QTemporaryDir scratch;
    QString folder = qEnvironmentVariable("KAVRO_BENCH_DATABASE");
    if (folder.isEmpty()) {
        folder = scratch.filePath(QStringLiteral("db"));
        kavro::demo::DemoOptions options;
        options.lastDay = lastDay;
        bool ok = false;
        options.movements = qEnvironmentVariableIntValue("KAVRO_BENCH_MOVEMENTS", &ok);
        if (!ok || options.movements <= 0)
            options.movements = 200000;
        std::fprintf(stderr, "generating %lld bank movements...\n",
                     static_cast<long long>(options.movements));
        kavro::demo::loadSqliteDemo(folder, options, bench::rolePassword());
    }
    bool ok = false;
    int repeat = qEnvironmentVariableIntValue("KAVRO_BENCH_REPEAT", &ok);
    if (!ok || repeat <= 0)
        repeat = 3;

    dbe::HostConnection host(QStringLiteral("SQLITE"), kavro::sqlite_server::connectionParams(
                                                           folder, QStringLiteral("GERENTE")));
    bench::prepareReportSession(host);
    dbe::Database alias;
    alias.setDatabaseName(data::libraryAlias);
    alias.setDriverName(QStringLiteral("SQLITE"));
    alias.adopt(host.handle());

    CashFlowRunParameters p;
    p.dataFinal = lastDay;
    p.dataInicial = lastDay.addDays(-364);
    p.dataBase = lastDay;
    p.especie = QStringLiteral("0");
    p.especieCaption = QStringLiteral("< Todas >");
    p.empresaLocalText = QStringLiteral("<Todas>");
    p.format = CashFlowFormat::Analitico;
    p.showDayColumns = true;
    {
        CashFlowRun run(nullptr, CashFlowSessionFacts{[] { return std::optional<QImage>(); },
                                                      [] { return QStringLiteral("GERENTE"); }});
        if (!run.prepare(p).ready()) {
            std::fprintf(stderr, "no data for the period\n");
            return 1;
        }
        const int rows = run.dataSets().Q_Relatorio->recordCount();
        const QString pdf = scratch.filePath(QStringLiteral("fluxo.pdf"));
        const QString xlsx = scratch.filePath(QStringLiteral("fluxo.xlsx"));
        // The PDF reads the balances of every fortnight; the workbook written after it takes
        // them from the run. The time of those statements alone shows what the PDF adds to them.
        std::vector<int> fortnights;
        dbe::Query& movements = *run.dataSets().Q_Relatorio;
        for (movements.first(); !movements.eof(); movements.next()) {
            const int q = int(movements.fieldByName(QStringLiteral("QUINZENA")).asInteger());
            if (fortnights.empty() || fortnights.back() != q)
                fortnights.push_back(q);
        }
        movements.first();
        const Measure balances = measure(repeat, [&] {
            for (const int q : fortnights)
                run.dataSets().openBalances(run.boundParameters(), q);
        });
        const Measure pdfTime = measure(repeat, [&] { run.writePdf(pdf); });
        const Measure bookTime = measure(repeat, [&] { exportCashFlowWorkbook(run, xlsx); });
        const int pages = run.ppReport().pages() ? run.ppReport().pages()->pageCount() : 0;
        run.finish();

        std::printf("365 days, analytical, %d movement rows, %d PDF pages\n", rows, pages);
        std::printf("PDF export:       %8.3f s  peak +%ld KiB  (%lld bytes)\n", pdfTime.seconds,
                    pdfTime.peakAboveKib, static_cast<long long>(QFileInfo(pdf).size()));
        std::printf("workbook export:  %8.3f s  peak +%ld KiB  (%lld bytes)\n", bookTime.seconds,
                    bookTime.peakAboveKib, static_cast<long long>(QFileInfo(xlsx).size()));
        std::printf("workbook / PDF:   %8.3f (goal <= 1)\n", bookTime.seconds / pdfTime.seconds);
        std::printf("balance statements of the %zu fortnights alone: %.3f s; beyond them the "
                    "PDF takes %.3f s\n",
                    fortnights.size(), balances.seconds, pdfTime.seconds - balances.seconds);
    }
    alias.release();
    return 0;
}
