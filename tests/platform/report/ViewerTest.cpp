#include "report/Viewer.h"

#include "SampleReport.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace report {
namespace {

class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() {
        viewer.resize(800, 600);
        viewer.show(); // sizes reach the viewport only once shown
        viewer.setReport(&sample.report());
    }

    sample::SalesReport sample;
    Viewer viewer;
};

TEST_F(ViewerTest, GeneratingShowsTheFirstPageWithProgressInTheStatus) {
    QStringList statuses;
    QObject::connect(&viewer, &Viewer::statusChanged, [&] { statuses << viewer.status(); });
    QSignalSpy pageChanges(&viewer, &Viewer::pageChanged);

    viewer.generate();

    ASSERT_GT(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(pageChanges.count(), 1);
    EXPECT_TRUE(statuses.contains("Gerando página 2..."));
    EXPECT_EQ(viewer.status(), QString("Página 1 de %1").arg(viewer.pageCount()));
}

// The viewport point at the middle of a sourced item of the page shown.
QPoint centreOf(const Viewer& viewer, const PageItem& item) {
    QPoint sum;
    int hits = 0;
    for (int x = 0; x < viewer.clientWidth(); ++x) {
        for (int y = 0; y < viewer.clientHeight(); ++y) {
            if (viewer.sourcedItemAt(QPoint(x, y)) == &item) {
                sum += QPoint(x, y);
                ++hits;
            }
        }
    }
    return hits == 0 ? QPoint(-1, -1) : sum / hits;
}

// Each amount says which item it was printed for; the viewer hands that on when the amount is
// double-clicked or chosen with a click and Enter, and nothing for texts without a source.
TEST_F(ViewerTest, DoubleClickOrEnterOnAFigureReportsItsSource) {
    Band& detail = sample.report().detail();
    Element* amount = detail.findElement(QStringLiteral("txtValor"));
    const Pipeline* sales = &sample.sales();
    detail.setBeforePrint([amount, sales](Band&) {
        amount->setSource({{QStringLiteral("item"), sales->valueByName(QStringLiteral("ITEM"))}});
    });
    viewer.setZoomSetting(ZoomSetting::WholePage);
    viewer.generate();

    std::vector<const PageItem*> amounts;
    const PageItem* plain = nullptr;
    for (const PageItem& item : viewer.pages()->page(0).items) {
        if (item.element == QLatin1String("txtValor") && !item.text.isEmpty())
            amounts.push_back(&item);
        if (item.element == QLatin1String("txtItem") && !plain)
            plain = &item;
    }
    ASSERT_GE(amounts.size(), 2u);
    ASSERT_NE(plain, nullptr);
    const PageItem& second = *amounts[1];
    EXPECT_FALSE(second.source.isEmpty());
    EXPECT_NE(second.source, amounts[0]->source);

    QSignalSpy activated(&viewer, &Viewer::sourceActivated);
    QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, centreOf(viewer, second));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toMap(), second.source);
    EXPECT_EQ(activated.at(0).at(1).toString(), second.text);

    // A text without a source is not a figure: no signal. The page's scale and offset come from
    // the two amounts found above (the zoom keeps both axes alike).
    const QPoint p0 = centreOf(viewer, *amounts[0]);
    const QPoint p1 = centreOf(viewer, second);
    const double scale =
        (p1.y() - p0.y()) / (second.rect.center().y() - amounts[0]->rect.center().y());
    const QPointF origin(p0.x() - amounts[0]->rect.center().x() * scale,
                         p0.y() - amounts[0]->rect.center().y() * scale);
    const QPoint onPlain = (origin + plain->rect.center() * scale).toPoint();
    EXPECT_EQ(viewer.sourcedItemAt(onPlain), nullptr);
    QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, onPlain);
    EXPECT_EQ(activated.count(), 1);

    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(viewer.selectedItem(), nullptr);
    QTest::keyClick(&viewer, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);

    // A window that keeps the keyboard elsewhere (the preview's page box) still lets Enter
    // reach the figure just chosen.
    viewer.setFocusPolicy(Qt::NoFocus);
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, centreOf(viewer, *amounts[0]));
    EXPECT_EQ(viewer.selectedItem(), amounts[0]);
    EXPECT_TRUE(viewer.hasFocus());
    QTest::keyClick(&viewer, Qt::Key_Enter);
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated.at(1).at(0).toMap(), amounts[0]->source);
}

TEST_F(ViewerTest, PagingStaysWithinTheReport) {
    viewer.generate();
    const int last = viewer.pageCount();
    QSignalSpy pageChanges(&viewer, &Viewer::pageChanged);

    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    viewer.lastPage();
    EXPECT_EQ(viewer.absolutePageNo(), last);
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), last);
    viewer.priorPage();
    EXPECT_EQ(viewer.absolutePageNo(), last - 1);
    viewer.gotoPage(3);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    viewer.gotoPage(0);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    viewer.gotoPage(last + 50);
    EXPECT_EQ(viewer.absolutePageNo(), last);
    viewer.firstPage();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(pageChanges.count(), 7); // the move past the end changed nothing
    EXPECT_EQ(viewer.status(), QString("Página 1 de %1").arg(last));
}

TEST_F(ViewerTest, ZoomSettingsFitThePageOrFollowThePercentage) {
    viewer.resize(800, 400); // wider than the landscape page's shape
    viewer.generate();
    viewer.setZoomPercentage(100);
    const int normal = viewer.verticalBar().range();
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    viewer.setZoomPercentage(50);
    EXPECT_LT(viewer.verticalBar().range(), normal);
    EXPECT_EQ(viewer.zoomSetting(), ZoomSetting::Percentage);

    viewer.setZoomSetting(ZoomSetting::PageWidth);
    const int pageWidth = viewer.zoomPercentage();
    viewer.setZoomSetting(ZoomSetting::WholePage);
    const int wholePage = viewer.zoomPercentage();
    EXPECT_LT(wholePage, pageWidth);
    // The whole page fits the client area.
    EXPECT_LE(viewer.verticalBar().range(), viewer.clientHeight() + 1);
    viewer.resize(1200, 400);
    viewer.setZoomSetting(ZoomSetting::PageWidth);
    EXPECT_GT(viewer.zoomPercentage(), pageWidth);
}

TEST_F(ViewerTest, ScrollBoxRangeIsTheContentAndBottomIsRangeMinusClient) {
    viewer.generate();
    viewer.setZoomPercentage(150);
    const ViewerScrollBar vertical = viewer.verticalBar();
    ASSERT_GT(vertical.range(), viewer.clientHeight());
    EXPECT_GT(vertical.increment(), 0);

    vertical.setPosition(vertical.position() + vertical.increment());
    EXPECT_EQ(vertical.position(), vertical.increment());
    vertical.setPosition(1000000);
    EXPECT_EQ(vertical.position(), vertical.range() - viewer.clientHeight());
    vertical.setPosition(-5);
    EXPECT_EQ(vertical.position(), 0);
    const ViewerScrollBar horizontal = viewer.horizontalBar();
    horizontal.setPosition(horizontal.range());
    EXPECT_EQ(horizontal.position(), std::max(0, horizontal.range() - viewer.clientWidth()));
}

TEST_F(ViewerTest, ShowsThePageDrawn) {
    viewer.generate();
    viewer.setZoomSetting(ZoomSetting::PageWidth);
    const QImage shot = viewer.grab().toImage();
    // Somewhere in the page's top band there is the dark logo and text.
    int dark = 0;
    for (int y = 30; y < 150; ++y) {
        for (int x = 30; x < shot.width() - 50; ++x)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
}

TEST_F(ViewerTest, PrintsThePagesItShowsWithoutRunningTheReportAgain) {
    kavro::test::TempDir dir;
    int runs = 0;
    sample.report().setBeforePrint([&](Report&) { ++runs; });
    viewer.generate();
    QPrinter& printer = sample.report().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("viewer.pdf"));
    sample.report().setShowPrintDialog(false);
    sample.report().setShowCancelDialog(false);

    ASSERT_TRUE(viewer.print());

    EXPECT_EQ(runs, 1);
    EXPECT_GT(QFileInfo(dir.filePath("viewer.pdf")).size(), 0);
}

} // namespace
} // namespace report
