// Writes the cash-flow report of the small sample in its three formats as PDF files, for a
// look at the printed layout: cashflow_sample_pdf [folder]  (the temporary folder by default).
#include "CashFlowSample.h"
#include "SampleLogo.h"
#include "report/ReportError.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

using namespace cashflow::test;

int main(int argc, char** argv) {
    // Has to precede QApplication, which picks its platform plugin while being constructed. The
    // last argument 0 keeps a value already set in the environment, so another platform can still
    // be chosen from outside.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Makes default-constructed QLocale objects Brazilian whatever the machine's settings, so that
    // such formatting does not vary between machines.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();

    // The last member defaults to false, which lets the ordinary entries leave it out.
    struct Format {
        const char* file;
        bool days;
        CashFlowFormat format;
        const char* caption;
        bool longFortnight = false;
    };
    const Format formats[] = {
        {"cashflow-sintetico.pdf", false, CashFlowFormat::Sintetico, "Sintético"},
        {"cashflow-sintetico-dias.pdf", true, CashFlowFormat::Sintetico, "Sintético"},
        {"cashflow-analitico.pdf", true, CashFlowFormat::Analitico, "Analítico"},
        // A fortnight longer than a page, to see its continuation pages.
        {"cashflow-analitico-longo.pdf", true, CashFlowFormat::Analitico, "Analítico", true},
    };
    try {
        for (const Format& f : formats) {
            // Each format gets its own sample, declared before the layout so that it is destroyed
            // after it. The long variant covers 15 days, a single fortnight; the others cover 20
            // days and so two.
            CashFlowSample sample(QDate(2026, 3, 1), QDate(2026, 3, f.longFortnight ? 15 : 20));
            if (!f.longFortnight) {
                fillSmallSample(sample);
            } else {
                // Each of the 70 items has one exit and one entry: item 1 puts -100 on day 2 and
                // 55.5 on day 8. When i is a multiple of 5 both keys fall on the same day, day 6
                // for i = 5, and the map keeps one entry.
                for (int i = 1; i <= 70; ++i) {
                    sample.addMovement(0, QStringLiteral("Saídas"), 2, QStringLiteral("Pagamentos"),
                                       40, QStringLiteral("FORNECEDORES"), 400 + i,
                                       QStringLiteral("FORNECEDOR %1").arg(i),
                                       {{1 + i % 15, -100.0 * i}, {1 + (i * 7) % 15, 55.5 * i}});
                }
                // 40 accounts instead of three make the balance part long as well; each balance
                // falls by 37.5 a day.
                for (int a = 1; a <= 40; ++a) {
                    Days balance;
                    for (int k = 1; k <= 15; ++k)
                        balance[k] = 1000.0 * a - 37.5 * k;
                    sample.addAccount(0, QStringLiteral("%1-0").arg(a),
                                      QStringLiteral("CONTA %1").arg(a), balance);
                }
                // One filled day is enough for a closing row; the other 14 columns are Null and
                // the total is 1.
                sample.addClosing(0, {{1, 1.0}});
            }
            CashFlowLayout layout(
                sample.sources(),
                {[] { return std::optional<QImage>(kavro::test::sampleLogo(QSize(240, 80))); },
                 [] { return QStringLiteral("KAVRO"); }});
            layout.setCompaniesText(QStringLiteral("( 01) KAVRO DEMONSTRAÇÃO LTDA"));
            layout.setRunTexts(sampleRunTexts(sample, QString::fromUtf8(f.caption)));
            layout.applyFormatOptions(f.days, f.format);
            report::Report& report = layout.ppReport();
            report.setDeviceType(report::kDevicePdfFile);
            report.setOutputFileName(QDir(folder).filePath(QString::fromLatin1(f.file)));
            // With both dialogs off nothing waits for an answer, so the program can run
            // unattended.
            report.setShowPrintDialog(false);
            report.setShowCancelDialog(false);
            // A refused print ends the program at once; files from earlier rounds stay in the
            // folder and the remaining formats are not tried.
            if (!report.print())
                return EXIT_FAILURE;
            std::printf("%s\n", qPrintable(report.outputFileName()));
        }
    } catch (const report::ReportError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
