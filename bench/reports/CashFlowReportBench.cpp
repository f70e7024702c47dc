#include "CashFlowReportBench.h"

#include "../BenchRole.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "report/Report.h"
#include "reports/CashFlowRun.h"
#include "reportview/Viewer.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dbe/HostConnection.h>
#include <memory>

namespace {

struct ReportSession {
    ReportSession(const QString& driver, const dbe::ParamList& params)
        : host(driver, params) {
        bench::prepareReportSession(host);
        alias.setDatabaseName(data::libraryAlias);
        alias.setDriverName(driver);
        alias.adopt(host.handle());
    }
    ~ReportSession() { alias.release(); }
    dbe::HostConnection host;
    dbe::Database alias;
};

CashFlowRunParameters period(const QDate& lastDay, int days) {
    CashFlowRunParameters p;
    p.dataFinal = lastDay;
    p.dataInicial = lastDay.addDays(-(days - 1));
    p.dataBase = lastDay;
    p.especie = QStringLiteral("0");
    p.especieCaption = QStringLiteral("< Todas >");
    p.empresaLocalText = QStringLiteral("<Todas>");
    p.format = CashFlowFormat::Analitico;
    p.showDayColumns = true;
    return p;
}

// The session facts stay out of the timing: no logo, a fixed user.
std::unique_ptr<CashFlowRun> makeRun() {
    return std::make_unique<CashFlowRun>(
        nullptr, CashFlowSessionFacts{[] { return std::optional<QImage>(); },
                                      [] { return QStringLiteral("GERENTE"); }});
}

// What Visualiza costs until the preview shows page 1: the run (the movements read a fortnight
// at a time, as the report window does for the preview), page 1 laid out in the viewer and
// drawn. The rest of the report is left to the viewer's background, so it is not timed; beside
// the figure, the whole report as the preview made it before it showed pages as they were ready
// (every movement read, every page laid out, page 1 drawn), and the share of it that page 1
// takes now: first_share.
void firstPreviewedPage(benchmark::State& state, const QString& driver,
                        const std::function<dbe::ParamList()>& params, const QDate& lastDay,
                        int days) {
    ReportSession session(driver, params());
    const auto run = makeRun();
    report::Viewer viewer;
    viewer.resize(1280, 900);
    int pages = 0;
    double firstMs = 0;
    double wholeMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!run->prepare(period(lastDay, days), CashFlowRun::MovementReading::ByFortnight)
                 .ready()) {
            state.SkipWithError("no data");
            return;
        }
        run->ppReport().setDeviceType(report::kDeviceScreen);
        viewer.setReport(&run->ppReport());
        viewer.beginGeneration();
        benchmark::DoNotOptimize(viewer.grab());
        firstMs += double(clock.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        viewer.setReport(nullptr); // the rest of this run is not needed
        run->finish();
        clock.restart();
        if (!run->prepare(period(lastDay, days)).ready()) {
            state.SkipWithError("no data");
            return;
        }
        viewer.setReport(&run->ppReport());
        viewer.generate();
        benchmark::DoNotOptimize(viewer.grab());
        wholeMs += double(clock.nsecsElapsed()) / 1e6;
        pages = viewer.pageCount();
        viewer.setReport(nullptr);
        run->finish();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["whole_ms"] = benchmark::Counter(wholeMs, benchmark::Counter::kAvgIterations);
    state.counters["first_share"] = wholeMs > 0 ? firstMs / wholeMs : 0.0;
}

void wholePdf(benchmark::State& state, const QString& driver,
              const std::function<dbe::ParamList()>& params, const QDate& lastDay, int days) {
    ReportSession session(driver, params());
    const auto run = makeRun();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fluxo.pdf"));
    int pages = 0;
    for (auto _ : state) {
        if (!run->prepare(period(lastDay, days)).ready()) {
            state.SkipWithError("no data");
            return;
        }
        run->writePdf(path);
        pages = run->ppReport().pages()->pageCount();
        run->finish();
    }
    state.counters["pages"] = pages;
}

} // namespace

void registerCashFlowReportBenchmarks(const QString& label, const QString& driver,
                                      std::function<dbe::ParamList()> params,
                                      const QDate& lastDay) {
    for (int days : {31, 365}) {
        const std::string suffix = "/" + label.toStdString() + "/" + std::to_string(days) + "days";
        benchmark::RegisterBenchmark(("Report_FirstPreviewedPage" + suffix).c_str(),
                                     [=](benchmark::State& state) {
                                         firstPreviewedPage(state, driver, params, lastDay, days);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(days > 31 ? 1 : 3);
        benchmark::RegisterBenchmark(
            ("Report_WholePdf" + suffix).c_str(),
            [=](benchmark::State& state) { wholePdf(state, driver, params, lastDay, days); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(days > 31 ? 1 : 3);
    }
}
