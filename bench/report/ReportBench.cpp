// Pages per second for layout and for PDF writing on a 1,000-page sample report, and the
// baseline of drawing the same texts and shapes straight onto a QPdfWriter, in one run.
//
//   report_bench [--sample-pdf=FILE [--portrait]] [google benchmark options]
//
// --sample-pdf writes the small sample report to FILE and exits (for looking at the output);
// --portrait turns its page.

#include "SampleReport.h"
#include "report/Devices.h"
#include "report/PageSetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// About 1,000 landscape pages.
constexpr sample::SampleSize kLarge{20, 10, 134};

// Built on first use and kept for the whole run, so the layout benchmark and the pages for the PDF
// benchmarks come from the same data.
sample::SalesReport& largeSample() {
    static sample::SalesReport sample(kLarge);
    return sample;
}

// Lays the large report out once and shares the result. Both PDF benchmarks draw these same pages,
// which makes their times comparable, and they fetch them before their timed loops so that layout
// is not counted.
std::shared_ptr<const report::PageSet> largePages() {
    static std::shared_ptr<const report::PageSet> pages = largeSample().report().generate();
    return pages;
}

// The folder is a static that is removed at exit. The name is fixed per benchmark, so repeated
// iterations overwrite one file instead of filling the disk.
QString scratchFile(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

void BM_Layout(benchmark::State& state) {
    sample::SalesReport& sample = largeSample();
    int pages = 0;
    for (auto _ : state) {
        // A new page set is generated in each iteration, and its release at the end of the loop
        // body is timed as well.
        auto generated = sample.report().generate();
        pages = generated->pageCount();
        benchmark::DoNotOptimize(generated.get());
    }
    state.counters["pages"] = pages;
    // The count is that of one iteration; this counter kind multiplies it by the iterations before
    // dividing by the time. 1000 pages, 3 iterations and 6 s give 500 pages per second.
    state.counters["pages_per_second"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Times the engine's device on pages that are already laid out. The device object is made once and
// reused, so only its output call is measured.
void BM_PdfWrite(benchmark::State& state) {
    const auto pages = largePages();
    report::PdfFileDevice device(scratchFile("engine.pdf"), false);
    for (auto _ : state)
        device.output(*pages);
    state.counters["pages_per_second"] =
        benchmark::Counter(pages->pageCount(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PdfWrite)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same primitives, resolved beforehand to device units and fonts, drawn with bare QPainter
// calls: what writing the PDF costs without the engine.
struct Primitive {
    report::ItemKind kind;
    // In device dots at 1200 per inch, converted from the millimetres of the page items.
    QRectF rect;
    QString text;
    // Index into the font list, which is built in the order of the page set's own fonts.
    int font;
    int flags;
    QPen pen;
    QBrush brush;
    QImage image;
};

// The conversion to primitives and the making of fonts happen before the loop, so the timed part
// is Qt's drawing and PDF writing alone.
void BM_DirectPdfBaseline(benchmark::State& state) {
    const auto pages = largePages();
    // Must match the resolution set on the writer below, or the items would be scaled wrongly on
    // the page.
    constexpr double dotsPerMm = 1200 / report::kMmPerInch;
    std::vector<std::vector<Primitive>> content;
    for (const report::Page& page : pages->pages()) {
        std::vector<Primitive> primitives;
        for (const report::PageItem& item : page.items) {
            Primitive p{item.kind,
                        QRectF(item.rect.left() * dotsPerMm, item.rect.top() * dotsPerMm,
                               item.rect.width() * dotsPerMm, item.rect.height() * dotsPerMm),
                        item.text,
                        item.font,
                        int(item.alignment) | Qt::TextDontClip | Qt::TextSingleLine,
                        item.penWidth > 0 ? QPen(item.color, item.penWidth * dotsPerMm)
                                          : QPen(Qt::NoPen),
                        item.fill ? QBrush(*item.fill) : QBrush(Qt::NoBrush),
                        item.image};
            primitives.push_back(std::move(p));
        }
        content.push_back(std::move(primitives));
    }
    std::vector<QFont> fonts;
    for (const report::FontStyle& fontStyle : pages->fonts())
        fonts.push_back(fontStyle.toQFont());

    const QString file = scratchFile("direct.pdf");
    for (auto _ : state) {
        // Writer and painter are created inside the loop, so opening the file and finishing it,
        // which happens as they are destroyed, count in each iteration.
        QPdfWriter writer(file);
        writer.setResolution(1200);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        for (size_t i = 0; i < content.size(); ++i) {
            // The painter's start opens the first page, so only the later ones are asked for; an
            // unconditional call would leave a blank page in front.
            if (i > 0)
                writer.newPage();
            for (const Primitive& p : content[i]) {
                switch (p.kind) {
                case report::ItemKind::Text:
                    painter.setFont(fonts[size_t(p.font)]);
                    painter.setPen(Qt::black);
                    painter.drawText(p.rect, p.flags, p.text);
                    break;
                case report::ItemKind::Line:
                    painter.setPen(p.pen);
                    painter.drawLine(p.rect.topLeft(), p.rect.bottomRight());
                    break;
                case report::ItemKind::Rectangle:
                case report::ItemKind::Ellipse:
                    painter.setPen(p.pen);
                    painter.setBrush(p.brush);
                    painter.drawRect(p.rect);
                    break;
                case report::ItemKind::Image:
                    painter.drawImage(p.rect, p.image);
                    break;
                }
            }
        }
    }
    // A double, as the counter takes one; the rate is formed in the same way as in the other two
    // benchmarks.
    state.counters["pages_per_second"] =
        benchmark::Counter(double(content.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DirectPdfBaseline)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Console output plus the ratios of the engine to the baseline at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Notes the time of each benchmark before passing the runs on for printing. Aggregates such as
    // mean or median and failed runs are left out; with repetitions the last one stays. The bare
    // function name is the key, without the minimum-time suffix, so that Finalize can find it.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime() / 1000.0;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Runs after the last benchmark. The ratios need both PDF benchmarks, so a filter that leaves
    // one of them out ends it here without a summary; a missing layout time only drops the last
    // two lines.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto layout = seconds_.find("BM_Layout");
        const auto pdf = seconds_.find("BM_PdfWrite");
        const auto direct = seconds_.find("BM_DirectPdfBaseline");
        if (pdf == seconds_.end() || direct == seconds_.end())
            return;
        const int pages = largePages()->pageCount();
        std::printf("\nPages: %d\n", pages);
        std::printf("PDF writing, engine device / direct QPdfWriter: %.2f\n",
                    pdf->second / direct->second);
        if (layout != seconds_.end()) {
            std::printf("Layout + PDF / direct QPdfWriter:               %.2f\n",
                        (layout->second + pdf->second) / direct->second);
            std::printf("Layout %.0f pages/s, PDF %.0f pages/s, direct %.0f pages/s\n",
                        pages / layout->second, pages / pdf->second, pages / direct->second);
        }
    }

private:
    // Seconds for one pass over the whole report, by benchmark function name.
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Gives the process a runtime folder of its own where the environment has none. It is open to
    // its owner only, as Qt expects of this folder, and it must be set before the application
    // object exists.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/kavro-bench-runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QApplication app(argc, argv);
    // Applies to the QLocale objects made by default from here on, so it comes before any sample
    // is built.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bool portrait = false;
    QString samplePdf;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QStringLiteral("--sample-pdf=")))
            samplePdf = argument.section(u'=', 1);
        else if (argument == QStringLiteral("--portrait"))
            portrait = true;
    }
    // The sample is written and the program ends before the benchmark library is initialized. The
    // orientation is set before generate, which lays out the pages; without a sample file,
    // --portrait has no effect.
    if (!samplePdf.isEmpty()) {
        sample::SalesReport sample;
        if (portrait)
            sample.report().setOrientation(report::Orientation::Portrait);
        report::PdfFileDevice device(samplePdf, false);
        return device.output(*sample.report().generate()) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    // Takes the place of the library's console reporter and outlives the run, since the library
    // only borrows it.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
