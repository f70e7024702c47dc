// The report engine's side of the PDF comparison with the plain QPdfWriter program (pdf_peer):
// lays out the cash-flow report once, as the runner does, then draws its pages as a PDF with the
// engine's own writer, round after round, printing the CPU time of each drawing; with --dump it
// first writes the laid-out items for the peer, which draws the same items with none of the
// engine's code.
//
//   cash_flow_pdf_engine --database FOLDER --pdf OUT.pdf [--dump OUT.items] [--rounds N]
//                        [--days N] [--last-day YYYY-MM-DD] [--synthetic]
//
// The report is the analytical one with every day column (unless --synthetic), the N days
// (default 365) up to the last day (default 2026-06-30), with the demo logo of company 1 in its
// header, as a session of that company prints it.
//
// The dump is a text file, one line per font, page and item (see bench/report/PdfPeer.cpp); each
// distinct image goes once to OUT.items.<n>.png beside it.

#include "../BenchRole.h"
#include "../CpuClock.h"
#include "DemoLogo.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/HostConnection.h"
#include "report/PageModel.h"
#include "report/PagesPdf.h"
#include "report/Report.h"
#include "reports/CashFlowRun.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <kavro/sqlite_server/SqliteServer.h>
#include <stdexcept>

namespace {

// Keeps each item on one line of the dump: a tab or line break inside a text would otherwise read
// as a separator. The letters a and b with a tab between them come out as the four characters
// a\tb.
QString escaped(QString text) {
    // Backslashes go first because the later replacements insert new ones; done last, this step
    // would turn the \t made from a tab into \\t. A backslash and an n already in the text become
    // \\n, which stays distinct from a real line feed.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

// Gives #AARRGGBB, so the transparency of a color is kept; opaque red is #ffff0000.
QString colorText(const QColor& color) {
    return color.name(QColor::HexArgb);
}

// Writes the fonts, then each page line followed by its items in the order the page holds them. An
// item line names no page: it belongs to the last page line above it. A file that cannot be opened
// or written in full throws, which main turns into exit status 1.
void dump(const report::PageSet& pages, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the dump");
    QTextStream out(&file);
    // The stream's default of six significant digits would round a coordinate such as 1234.5678 to
    // 1234.57.
    out.setRealNumberPrecision(10);
    for (const report::FontStyle& font : pages.fonts()) {
        // A font line carries no number of its own, so only its place among the font lines
        // identifies it; keep the order of pages.fonts().
        const QFont q = font.toQFont();
        out << "font\t" << q.family() << '\t' << font.pointSize << '\t' << int(font.bold) << '\t'
            << int(font.italic) << '\t' << int(font.underline) << '\n';
    }
    // Keyed by content, so equal pictures held by different items share one number and one file.
    QHash<QByteArray, int> images; // PNG bytes -> number
    for (const report::Page& page : pages.pages()) {
        out << "page\t" << page.size.width() << '\t' << page.size.height() << '\n';
        for (const report::PageItem& item : page.items) {
            const QRectF& r = item.rect;
            // Writes the four numbers with tabs between them but none before or after; each case
            // adds its own.
            const auto box = [&] {
                out << r.x() << '\t' << r.y() << '\t' << r.width() << '\t' << r.height();
            };
            switch (item.kind) {
            case report::ItemKind::Text:
                out << "text\t";
                box();
                // The text is asked for together with its page, so the dump holds what is printed
                // on that page. It is the last field of the line.
                out << '\t' << item.font << '\t' << int(item.alignment) << '\t'
                    << colorText(item.color) << '\t' << escaped(pages.printedText(page, item))
                    << '\n';
                break;
            case report::ItemKind::Line:
                out << "line\t";
                box();
                out << '\t' << colorText(item.color) << '\t' << item.penWidth << '\n';
                break;
            case report::ItemKind::Rectangle:
            case report::ItemKind::Ellipse:
                out << (item.kind == report::ItemKind::Rectangle ? "rect\t" : "ellipse\t");
                box();
                // A missing fill still takes up its column, as "-", which cannot be mistaken for a
                // color since those begin with #.
                out << '\t' << colorText(item.color) << '\t' << item.penWidth << '\t'
                    << (item.fill ? colorText(*item.fill) : QStringLiteral("-")) << '\n';
                break;
            case report::ItemKind::Image: {
                QByteArray png;
                {
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    // Encoded for every image item, repeats included, because the bytes are the
                    // key of the lookup below.
                    item.image.save(&buffer, "PNG");
                }
                int number = images.value(png, -1);
                if (number < 0) {
                    // The size before the insertion is the next free number: 0 for the first
                    // image, 1 for the second.
                    number = int(images.size());
                    images.insert(png, number);
                    // The number is filled into the suffix alone, so a percent sign in fileName is
                    // left as it is.
                    QFile image(fileName + QStringLiteral(".%1.png").arg(number));
                    if (!image.open(QIODevice::WriteOnly) || image.write(png) != png.size())
                        throw std::runtime_error("cannot write an image of the dump");
                }
                out << "image\t";
                box();
                out << '\t' << number << '\n';
                break;
            }
            }
        }
    }
    // Two buffers have to be emptied in this order, the stream's into the file and then the file's
    // own; a full disk may show only here.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        throw std::runtime_error("cannot write the dump");
}

} // namespace

// Returns 0 on success, 1 when the run throws and 2 for bad arguments, which are refused before
// the database is opened.
int main(int argc, char** argv) {
    // Has to come before QApplication, whose constructor loads the platform plugin. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kavro::sqlite_server::registerConnectionSetup();

    QCommandLineParser parser;
    parser.addOptions({
        {QStringLiteral("database"), QStringLiteral("Kavro database folder."),
         QStringLiteral("folder")},
        {QStringLiteral("pdf"), QStringLiteral("PDF to write."), QStringLiteral("file")},
        {QStringLiteral("dump"), QStringLiteral("Items for the peer."), QStringLiteral("file")},
        {QStringLiteral("rounds"), QStringLiteral("Drawings of the PDF (default 3)."),
         QStringLiteral("n"), QStringLiteral("3")},
        {QStringLiteral("days"), QStringLiteral("Days of the period (default 365)."),
         QStringLiteral("n"), QStringLiteral("365")},
        {QStringLiteral("last-day"), QStringLiteral("Last day of the period."),
         QStringLiteral("date"), QStringLiteral("2026-06-30")},
        {QStringLiteral("synthetic"), QStringLiteral("The synthetic report instead.")},
    });
    parser.process(app);
    const QString folder = parser.value(QStringLiteral("database"));
    const QString pdf = parser.value(QStringLiteral("pdf"));
    const QString dumpFile = parser.value(QStringLiteral("dump"));
    // toInt gives 0 for text that is not a number, so "--rounds abc" falls under the check for
    // less than 1; a malformed date is caught there by isValid.
    const int rounds = parser.value(QStringLiteral("rounds")).toInt();
    const int days = parser.value(QStringLiteral("days")).toInt();
    const QDate lastDay = QDate::fromString(parser.value(QStringLiteral("last-day")), Qt::ISODate);
    if (folder.isEmpty() || pdf.isEmpty() || rounds < 1 || days < 1 || !lastDay.isValid()) {
        std::fprintf(stderr, "usage: cash_flow_pdf_engine --database FOLDER --pdf OUT.pdf "
                             "[--dump OUT.items] [--rounds N] [--days N] [--last-day YYYY-MM-DD] "
                             "[--synthetic]\n");
        return 2;
    }

    dbe::HostConnection host(QStringLiteral("SQLITE"), kavro::sqlite_server::connectionParams(
                                                           folder, QStringLiteral("GERENTE")));
    bench::prepareReportSession(host);
    // The alias takes over the connection that host has opened instead of opening another. It is
    // declared after host, so it is destroyed first.
    dbe::Database alias;
    alias.setDatabaseName(data::libraryAlias);
    alias.setDriverName(QStringLiteral("SQLITE"));
    alias.adopt(host.handle());

    CashFlowRunParameters p;
    p.dataFinal = lastDay;
    // Both ends count: 365 days up to 2026-06-30 start 364 days earlier, on 2025-07-01, and a
    // single day starts and ends on the same date.
    p.dataInicial = lastDay.addDays(-(days - 1));
    p.dataBase = lastDay;
    p.especie = QStringLiteral("0");
    p.especieCaption = QStringLiteral("< Todas >");
    p.empresaLocalText = QStringLiteral("<Todas>");
    const bool synthetic = parser.isSet(QStringLiteral("synthetic"));
    p.format = synthetic ? CashFlowFormat::Sintetico : CashFlowFormat::Analitico;
    p.showDayColumns = !synthetic;
    int status = 0;
    try {
        // Decoded once, ahead of the timed parts; the lambda only hands out this image.
        const QImage logo = QImage::fromData(kavro::demo::companyLogoBmp(1), "BMP");
        // Lives inside the try block, so it is gone before alias.release() below, also when
        // something throws.
        CashFlowRun run(nullptr,
                        CashFlowSessionFacts{[logo] { return std::optional<QImage>(logo); },
                                             [] { return QStringLiteral("GERENTE"); }});
        if (!run.prepare(p).ready())
            throw std::runtime_error("no data for the period");
        // Reading the data in prepare() stays out of this figure, which covers the layout alone.
        const double layoutStart = bench::processCpuMs();
        const auto pages = run.ppReport().generate();
        const double layoutMs = bench::processCpuMs() - layoutStart;
        qsizetype items = 0;
        for (const report::Page& page : pages->pages())
            items += qsizetype(page.items.size());
        std::printf("pages=%d items=%lld layout_cpu_ms=%.1f\n", pages->pageCount(),
                    static_cast<long long>(items), layoutMs);
        // Done before the rounds, so the cost of the dump is in none of the drawing times.
        if (!dumpFile.isEmpty())
            dump(*pages, dumpFile);
        // Each round draws the same laid-out pages over the same file and prints its own time,
        // with no average taken.
        for (int round = 0; round < rounds; ++round) {
            const double start = bench::processCpuMs();
            report::writePagesPdf(*pages, pdf);
            std::printf("draw_cpu_ms=%.1f\n", bench::processCpuMs() - start);
        }
        std::printf("bytes=%lld\n", static_cast<long long>(QFileInfo(pdf).size()));
        run.finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    // Reached after a caught exception too, so the alias lets go of the connection before host is
    // destroyed.
    alias.release();
    return status;
}
