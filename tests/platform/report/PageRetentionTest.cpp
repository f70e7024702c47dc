/*
 * Runs the sample report while keeping its pages either whole or compact and checks that both give
 * the same result. Compact pages are rebuilt when asked for, so the tests compare them item by
 * item, as drawn images, and while the run is still going on. The last test saves pages to an
 * archive, loads them and compares how many picture objects the PDFs of both page sets contain.
 */
#include "SampleReport.h"
#include "TempDir.h"
#include "report/PageRenderer.h"
#include "report/PagesPdf.h"
#include "report/ReportArchive.h"

#include <QFile>
#include <gtest/gtest.h>

namespace report {
namespace {

// The print time of the footer changes between two runs; every other text must not.
const QString kPrintTime = QStringLiteral("svEmissao");

// Turns the zero-based page index into the page number a reader sees; the item index stays
// zero-based.
std::string where(int page, size_t item) {
    return "page " + std::to_string(page + 1) + ", item " + std::to_string(item);
}

class PageRetentionTest : public ::testing::Test {
protected:
    kavro::test::TempDir dir;
    sample::SalesReport sample;
};

TEST_F(PageRetentionTest, CompactPagesComeBackAsTheWholeRunLaidThemOut) {
    // Both sets come from one report run twice, and the first must stay intact while the second is
    // generated, since every comparison below reads the two together.
    const std::shared_ptr<const PageSet> whole = sample.report().generate(PageRetention::Whole);
    const std::shared_ptr<const PageSet> compact = sample.report().generate(PageRetention::Compact);
    ASSERT_FALSE(whole->isCompact());
    ASSERT_TRUE(compact->isCompact());
    ASSERT_TRUE(compact->isComplete());
    // At least three pages are needed, so that there is a page between the first and the last.
    ASSERT_GT(whole->pageCount(), 2);
    ASSERT_EQ(compact->pageCount(), whole->pageCount());
    // A compact set exposes no stored pages; page(p) is the way to reach them, and the loop below
    // goes through it for each page.
    EXPECT_TRUE(compact->pages().empty());

    for (int p = 0; p < whole->pageCount(); ++p) {
        const Page& expected = whole->page(p);
        const Page& got = compact->page(p);
        EXPECT_EQ(got.number, expected.number);
        EXPECT_EQ(got.size, expected.size);
        // Equal item counts are required before the items are paired by index.
        ASSERT_EQ(got.items.size(), expected.items.size()) << "page " << p + 1;
        for (size_t i = 0; i < got.items.size(); ++i) {
            const PageItem& a = got.items[i];
            const PageItem& b = expected.items[i];
            const std::string at = where(p, i);
            EXPECT_EQ(a.kind, b.kind) << at;
            EXPECT_EQ(a.rect, b.rect) << at;
            EXPECT_EQ(a.font, b.font) << at;
            EXPECT_EQ(a.textWidth, b.textWidth) << at;
            EXPECT_EQ(a.alignment, b.alignment) << at;
            EXPECT_EQ(a.color, b.color) << at;
            EXPECT_EQ(a.penWidth, b.penWidth) << at;
            EXPECT_EQ(a.fill, b.fill) << at;
            EXPECT_EQ(a.element, b.element) << at;
            EXPECT_EQ(a.image, b.image) << at;
            if (a.element != kPrintTime) {
                // Compares the printed text rather than the raw item text, so page numbers and
                // totals filled in at print time are covered as well.
                EXPECT_EQ(compact->printedText(got, a), whole->printedText(expected, b)) << at;
            }
        }
    }
    // The numbers are written into the rebuilt pages, whichever page was asked for before.
    const int last = compact->pageCount();
    const QString lastOfLast = QStringLiteral("Página %1 de %1").arg(last);
    // Asks for the last page, then the first, then the last again, so a number left over from the
    // page asked for before would be noticed.
    EXPECT_TRUE(compact->pageTexts(last - 1).contains(lastOfLast));
    EXPECT_TRUE(compact->pageTexts(0).contains(QStringLiteral("Página 1 de %1").arg(last)));
    EXPECT_TRUE(compact->pageTexts(last - 1).contains(lastOfLast));
}

TEST_F(PageRetentionTest, APageRebuiltWhileTheRunGoesOnGetsItsCountOnceTheRunEnds) {
    Report& r = sample.report();
    const std::shared_ptr<const PageSet> pages = r.beginGeneration(PageRetention::Compact);
    // Steps the run just until one page is finished. The second condition ends the loop if the run
    // finishes without producing any.
    while (pages->pageCount() < 1 && r.generateStep()) {
    }
    ASSERT_GE(pages->pageCount(), 1);
    // The total is unknown while the run goes on, so a question mark stands in its place. Reading
    // the page now also makes sure it has been rebuilt once before the total exists.
    EXPECT_TRUE(pages->pageTexts(0).contains(QStringLiteral("Página 1 de ?")));
    while (r.generateStep()) {
    }
    ASSERT_TRUE(pages->isComplete());
    // The same page must now carry the real total, so the text built earlier with the question
    // mark may not be served again.
    EXPECT_TRUE(
        pages->pageTexts(0).contains(QStringLiteral("Página 1 de %1").arg(pages->pageCount())));
}

TEST_F(PageRetentionTest, CompactAndWholePagesDrawAlike) {
    const std::shared_ptr<const PageSet> whole = sample.report().generate(PageRetention::Whole);
    const std::shared_ptr<const PageSet> compact = sample.report().generate(PageRetention::Compact);
    ASSERT_EQ(compact->pageCount(), whole->pageCount());
    // The first page (logo, title, rules, striped rows) and the last (the sub-report, the
    // closing line); drawn without the footer's print time, which differs between the runs.
    for (const int p : {0, whole->pageCount() - 1}) {
        // Only the top left 800 by 700 pixels are compared, which cuts off the footer at the
        // bottom of the page.
        EXPECT_EQ(renderPageImage(*compact, p, 4.0).copy(0, 0, 800, 700),
                  renderPageImage(*whole, p, 4.0).copy(0, 0, 800, 700))
            << "page " << p + 1;
    }
}

// Pages read back from an archive carry the logo page by page, as the archive stores it; the PDF
// still holds it once, as it does for the pages the run laid out.
TEST_F(PageRetentionTest, APictureOnEveryPageIsEmbeddedOnce) {
    const std::shared_ptr<const PageSet> laidOut = sample.report().generate();
    const QString archive = dir.filePath(QStringLiteral("vendas.kra"));
    ReportArchive::save(*laidOut, archive);
    const std::shared_ptr<const PageSet> loaded = ReportArchive::load(archive);
    ASSERT_GT(loaded->pageCount(), 2);
    // Gives the cache key of the first picture on a page, or 0 if the page has none.
    const auto logo = [&](int page) {
        for (const PageItem& item : loaded->page(page).items) {
            if (item.kind == ItemKind::Image)
                return item.image.cacheKey();
        }
        return qint64(0);
    };
    // Confirms that two pages really carry a picture; otherwise the counts below would say nothing
    // about sharing one.
    ASSERT_NE(logo(0), 0);
    ASSERT_NE(logo(1), 0);

    // Writes the pages to a PDF and counts its picture objects in the raw bytes. Their
    // dictionaries are plain text, so nothing has to be decompressed.
    const auto imageObjects = [&](const PageSet& pages, const QString& name) {
        const QString file = dir.filePath(name);
        writePagesPdf(pages, file);
        return kavro::test::fileBytes(file).count("/Subtype /Image");
    };
    const qsizetype fromRun = imageObjects(*laidOut, QStringLiteral("run.pdf"));
    const qsizetype fromArchive = imageObjects(*loaded, QStringLiteral("archive.pdf"));
    EXPECT_GE(fromRun, 1);
    // With one copy per page the count would reach the number of pages, so staying below it shows
    // that the picture is shared.
    EXPECT_LT(fromRun, loaded->pageCount());
    EXPECT_EQ(fromArchive, fromRun);
}

} // namespace
} // namespace report
