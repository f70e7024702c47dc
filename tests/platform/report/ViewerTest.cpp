#include "report/Viewer.h"

#include "SampleReport.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QPrinter>
#include <QSignalSpy>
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
