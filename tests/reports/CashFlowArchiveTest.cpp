/*
 * Builds a multi-page cash flow report, saves it to an archive, loads it back and expects the same
 * result as from the pages first generated. The two page sets are compared directly, then as
 * rendered images, and finally as text taken from a PDF written from each.
 */
#include "CashFlowSample.h"
#include "PdfText.h"
#include "SamePages.h"
#include "TempDir.h"
#include "report/Devices.h"
#include "report/PageRenderer.h"
#include "report/ReportArchive.h"
#include "reports/CashFlowLayout.h"

#include <gtest/gtest.h>

using namespace cashflow::test;

namespace {

using kavro::test::pdfText;
using kavro::test::PdfTextLayout;

// A failed ASSERT leaves only this helper, so the test goes on to read the PDF.
void writePdf(const report::PageSet& pages, const QString& file) {
    report::PdfFileDevice device(file, false);
    ASSERT_TRUE(device.setUp());
    ASSERT_TRUE(device.output(pages));
}

TEST(CashFlowArchive, ReopenedPagesMatchTheGeneratedOnesOnScreenAndInPdf) {
    kavro::test::TempDir dir;
    CashFlowSample sample(QDate(2026, 3, 1), QDate(2026, 3, 20));
    fillSmallSample(sample);
    CashFlowLayout layout(sample.sources(), {[] { return std::optional<QImage>(); },
                                             [] { return QStringLiteral("KAVRO"); }});
    layout.setRunTexts(sampleRunTexts(sample, QStringLiteral("Analítico")));
    layout.applyFormatOptions(true, CashFlowFormat::Analitico);
    const auto generated = layout.ppReport().generate();
    // With several pages, the comparison covers their order too.
    ASSERT_GT(generated->pageCount(), 1);

    const QString archive = dir.filePath(QStringLiteral("fluxo.raf"));
    report::ReportArchive::save(*generated, archive);
    const auto reopened = report::ReportArchive::load(archive);

    report::test::expectSamePages(*generated, *reopened);
    for (int p = 0; p < generated->pageCount(); ++p) {
        EXPECT_EQ(report::renderPageImage(*reopened, p, 6),
                  report::renderPageImage(*generated, p, 6))
            << "page " << p + 1;
    }
    const QString original = dir.filePath(QStringLiteral("original.pdf"));
    const QString again = dir.filePath(QStringLiteral("reaberto.pdf"));
    writePdf(*generated, original);
    writePdf(*reopened, again);
    // The two phrases must be found first, so that the final comparison cannot pass on two empty
    // texts.
    const QString text = pdfText(original, PdfTextLayout::Physical);
    EXPECT_TRUE(text.contains(QStringLiteral("Fluxo de Caixa Realizado Analítico")));
    EXPECT_TRUE(text.contains(QStringLiteral("RENDIMENTO DE APLICAÇÕES")));
    EXPECT_EQ(pdfText(again, PdfTextLayout::Physical), text);
}

} // namespace
