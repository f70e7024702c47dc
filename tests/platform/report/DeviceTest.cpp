/*
 * Prints a sample report to the PDF, printer and screen devices and checks what really came out.
 * PDF results are read back from the file by page count and text, and fonts through an external
 * tool. Each test sets the device, its output and whether to ask on the report or its printer
 * first, since print() and printPages() act on those settings. The last test renders a small
 * report to an image and checks single pixels.
 */
#include "PdfText.h"
#include "SampleReport.h"
#include "TempDir.h"
#include "report/Devices.h"
#include "report/GraphicElements.h"
#include "report/PageRenderer.h"
#include "report/ReportError.h"
#include "reportview/Viewer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace report {
namespace {

using kavro::test::pdfPageCount;
using kavro::test::pdfText;
using kavro::test::PdfTextLayout;
using kavro::test::toolOutput;

// Every test gets its own folder and its own report, so output files and printer settings don't
// carry over.
class DeviceTest : public ::testing::Test {
protected:
    kavro::test::TempDir dir;
    sample::SalesReport sample;
};

TEST_F(DeviceTest, PdfFileHoldsTheReportTextWithEmbeddedFontSubsets) {
    Report& r = sample.report();
    const QString file = dir.filePath("vendas.pdf");
    r.setDeviceType("PDFFile");
    r.setOutputFileName(file);
    r.setShowPrintDialog(false);

    ASSERT_TRUE(r.print());

    // The expected count comes from the report's own layout, so the test doesn't depend on how
    // long the sample is.
    const int pages = r.pages()->pageCount();
    EXPECT_EQ(pdfPageCount(file), pages);
    const QString text = pdfText(file, PdfTextLayout::Physical);
    EXPECT_TRUE(text.contains("Relatório de Vendas por Região"));
    EXPECT_TRUE(text.contains(QString("Página 1 de %1").arg(pages)));
    EXPECT_TRUE(text.contains(QString("Página %1 de %1").arg(pages)));
    EXPECT_TRUE(text.contains("Metas por cidade"));
    EXPECT_TRUE(text.contains("Total geral"));
    // Looks for a negative amount with dots between thousands and a decimal comma. "(1.234,56)"
    // matches: one digit, one group of a dot and three digits, a comma and two decimals.
    EXPECT_TRUE(text.contains(QRegularExpression("\\(\\d{1,3}(\\.\\d{3})*,\\d{2}\\)")))
        << "no negative value in parentheses";

    // Every font embedded; the Arial of the design is Liberation Sans.
    const QStringList fontLines =
        toolOutput("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
    // The two heading lines of the tool's output are already dropped, so an empty list means the
    // file has no font at all.
    ASSERT_FALSE(fontLines.isEmpty());
    bool liberation = false;
    for (const QString& line : fontLines) {
        // A font type may itself contain a space, as in "CID TrueType", so columns are counted
        // from the end. A line split into nine parts has its "emb" value at index 9 - 5 = 4.
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        liberation = liberation || line.contains("LiberationSans");
        // name type encoding emb sub uni object ID: "emb" is the 5th column from the end.
        EXPECT_EQ(columns[columns.size() - 5], "yes") << line.toStdString();
    }
    // Subsets: three faces embedded in a file smaller than one whole face.
    EXPECT_LT(QFileInfo(file).size(),
              QFileInfo("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf").size());
    EXPECT_TRUE(liberation);
}

TEST_F(DeviceTest, PrinterDrawsTheChosenPageRange) {
    Report& r = sample.report();
    const QString file = dir.filePath("impresso.pdf");
    QPrinter& printer = r.printer();
    // The printer writes a PDF file, so the test needs no real printer and can read the result.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPrintRange(QPrinter::PageRange);
    // Both ends are included, so 2 to 3 gives two pages.
    printer.setFromTo(2, 3);
    r.setDeviceType("Printer");
    r.setShowPrintDialog(false);

    ASSERT_TRUE(r.print());

    EXPECT_EQ(pdfPageCount(file), 2);
    const QString text = pdfText(file);
    EXPECT_FALSE(text.contains(QString("Página 1 de")));
    EXPECT_TRUE(text.contains(QString("Página 2 de")));
}

// "Página atual": only the page the preview shows goes out; without a current page (a printout
// that no preview started) the whole report does.
TEST_F(DeviceTest, PrinterDrawsOnlyTheCurrentPageWhenThatIsTheRange) {
    Report& r = sample.report();
    const auto pages = r.generate();
    // Page 2 needs a neighbour on each side, or the checks that pages 1 and 3 stay out would prove
    // nothing.
    ASSERT_GE(pages->pageCount(), 3);
    struct Case {
        int currentPage;
        int expectedPages;
        const char* printedPage;
    };
    // Pages count from 1, and 0 stands for no current page: the first case prints one page, the
    // second all of them.
    for (const Case& c : {Case{2, 1, "Página 2 de"}, Case{0, pages->pageCount(), "Página 1 de"}}) {
        const QString file = dir.filePath(QStringLiteral("atual-%1.pdf").arg(c.currentPage));
        QPrinter& printer = r.printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::CurrentPage);
        r.setShowPrintDialog(false);

        // Prints pages that are already laid out, so both cases work on the same layout and only
        // the current page differs.
        ASSERT_TRUE(r.printPages(*pages, c.currentPage));

        EXPECT_EQ(pdfPageCount(file), c.expectedPages) << c.currentPage;
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.printedPage))) << c.currentPage;
        if (c.currentPage == 2) {
            EXPECT_FALSE(text.contains(QString("Página 1 de")));
            EXPECT_FALSE(text.contains(QString("Página 3 de")));
        }
    }
}

TEST_F(DeviceTest, CancellingWhilePrintingStopsAndSaysSo) {
    Report& r = sample.report();
    QPrinter& printer = r.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("cancelado.pdf"));
    r.setShowPrintDialog(false);
    r.setShowCancelDialog(true);
    // Laid out beforehand, so the cancel below falls into the printing and not into the layout.
    const auto pages = r.generate();
    // The cancel dialog is modal and lets events through while pages go out.
    QTimer::singleShot(0, [] {
        // Runs once events are handled, which first happens inside printPages(). By then the
        // progress dialog is the active modal window; the cast leaves alone a window of another
        // kind, or none.
        if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            progress->cancel();
    });

    // A cancelled printout returns false and doesn't throw, unlike an unknown device or a file
    // that can't be written.
    EXPECT_FALSE(r.printPages(*pages));
}

TEST_F(DeviceTest, DeviceIsChosenByName) {
    Report& r = sample.report();
    r.setDeviceType("Plotter");
    EXPECT_THROW(r.print(), ReportError);

    r.setDeviceType("Screen");
    Viewer viewer;
    // The viewer has to be tied to the report before printing, since the Screen device gets no
    // output file and its result is looked for here.
    viewer.setReport(&r);
    ASSERT_TRUE(r.print());
    EXPECT_GT(viewer.pageCount(), 1);
    // The same object, not an equal copy: the viewer shows the pages the report holds.
    EXPECT_EQ(viewer.pages(), r.pages());
}

TEST_F(DeviceTest, UnwritablePdfFileIsAnError) {
    Report& r = sample.report();
    r.setDeviceType("PDFFile");
    // The folders don't exist, so the file can't be opened; print() must throw instead of
    // returning false.
    r.setOutputFileName(dir.filePath("no/such/folder/x.pdf"));
    r.setShowPrintDialog(false);
    EXPECT_THROW(r.print(), ReportError);
}

TEST(PageRendererTest, ShapesWithoutFillStayTransparent) {
    // Drawn on a grey page, an outline-only shape must not come out filled (black or white).
    Report r;
    r.setPaperSize(QSizeF(100, 100));
    r.detail().setHeight(50);
    Shape& outline = r.detail().add<Shape>("outline");
    outline.setGeometry(10, 10, 30, 30);
    // No value means no fill at all, which is different from a white fill. The second shape is the
    // reverse, with a fill and no outline.
    outline.setFill(std::nullopt);
    Shape& filled = r.detail().add<Shape>("filled");
    filled.setGeometry(50, 10, 30, 30);
    filled.setFill(QColor(0xE1, 0xE1, 0xE1));
    filled.setOutline(std::nullopt);
    const auto pages = r.generate();

    QImage image = renderPageImage(*pages, 0, 4.0);
    // Turns millimetres into a pixel at the 4 pixels per millimetre used for rendering. For x =
    // 6.35 + 25 that is 31.35 * 4 = 125.4, cut to pixel 125.
    const auto at = [&](double xMm, double yMm) {
        return image.pixelColor(int(xMm * 4), int(yMm * 4));
    };
    // Shape positions are relative to the printed area, so 6.35 is added on both axes. The outline
    // shape spans 10 to 40, which puts its middle at 25; the filled one spans 50 to 80 across,
    // with its middle at 65.
    EXPECT_EQ(at(6.35 + 25, 6.35 + 25), QColor(Qt::white));
    EXPECT_EQ(at(6.35 + 65, 6.35 + 25), QColor(0xE1, 0xE1, 0xE1));
    EXPECT_EQ(at(6.35 + 10.1, 6.35 + 25).lightness() < 128, true); // the outline itself
}

} // namespace
} // namespace report
