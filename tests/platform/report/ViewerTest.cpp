/*
 * Tests a report viewer against a generated sample sales report, through its public calls, its
 * signals and simulated mouse and key input. ViewerTest attaches a shown viewer to the report, and
 * its tests generate in one go and then check paging, zoom, scrolling, picking and printing.
 * BackgroundViewerTest builds on it for beginGeneration(), where pages are laid out on demand, so
 * a test can stop, fail or print half way through a run. In both, hooks and signal connections
 * must be in place before generation starts, since they count runs and record statuses as they
 * happen. Two tests outside the fixtures build their own report and viewer because they control
 * when the report runs or dies.
 */
#include "reportview/Viewer.h"

#include "SampleReport.h"
#include "TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace report {
namespace {

// Gives each test a fresh report and a viewer already attached to it, but with nothing generated
// by the fixture, so a test can still set hooks on the report first.
class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() {
        viewer.resize(800, 600);
        viewer.show(); // sizes reach the viewport only once shown
        viewer.setReport(&sample.report());
    }

    // The viewer points to this report, so it must be declared first: members are destroyed in
    // reverse order, and the viewer then goes while its report still exists.
    sample::SalesReport sample;
    Viewer viewer;
};

TEST_F(ViewerTest, GeneratingShowsTheFirstPageWithProgressInTheStatus) {
    QStringList statuses;
    // Statuses are collected while generate() runs because status() holds only the latest text,
    // and the progress messages are already replaced when the call returns.
    QObject::connect(&viewer, &Viewer::statusChanged, [&] { statuses << viewer.status(); });
    QSignalSpy pageChanges(&viewer, &Viewer::pageChanged);

    viewer.generate();

    // The paging tests move to fixed pages such as 3, so the sample has to be more than three
    // pages long.
    ASSERT_GT(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // One signal for arriving at page 1, not one for every page laid out.
    EXPECT_EQ(pageChanges.count(), 1);
    EXPECT_TRUE(statuses.contains("Gerando página 2..."));
    EXPECT_EQ(viewer.status(), QString("Página 1 de %1").arg(viewer.pageCount()));
}

// The viewport point at the middle of a sourced item of the page shown.
QPoint centreOf(const Viewer& viewer, const PageItem& item) {
    // Asks the viewer itself, pixel by pixel, where the item is, and averages the hits, so the
    // test needs no knowledge of zoom or margins. Hits at x 10, 11 and 12, for example, give 33 /
    // 3 = 11. An item that is not visible, or has no source, is never hit and gives (-1, -1).
    QPoint sum;
    int hits = 0;
    for (int x = 0; x < viewer.clientWidth(); ++x) {
        for (int y = 0; y < viewer.clientHeight(); ++y) {
            // Items are compared by address, so the caller must pass a reference into the viewer's
            // own pages; a copy with equal contents would never match.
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
    // The hook runs before a detail band is printed and stores that row's ITEM value in the
    // element, so the amounts on the page get different sources. It has to be set before
    // generate().
    detail.setBeforePrint([amount, sales](Band&) {
        amount->setSource({{QStringLiteral("item"), sales->valueByName(QStringLiteral("ITEM"))}});
    });
    // centreOf() searches only the visible client area, so the whole page must fit in it.
    viewer.setZoomSetting(ZoomSetting::WholePage);
    viewer.generate();

    std::vector<const PageItem*> amounts;
    const PageItem* plain = nullptr;
    // Iterates by reference because the addresses are kept and later compared with what the viewer
    // returns. They point into the current page set, so the report must not be generated again
    // within this test.
    for (const PageItem& item : viewer.pages()->page(0).items) {
        if (item.element == QLatin1String("txtValor") && !item.text.isEmpty())
            amounts.push_back(&item);
        if (item.element == QLatin1String("txtItem") && !plain)
            plain = &item;
    }
    // Two amounts are needed, both to show that their sources differ and to work out the page's
    // scale from the distance between them.
    ASSERT_GE(amounts.size(), 2u);
    ASSERT_NE(plain, nullptr);
    const PageItem& second = *amounts[1];
    EXPECT_FALSE(second.source.isEmpty());
    EXPECT_NE(second.source, amounts[0]->source);

    QSignalSpy activated(&viewer, &Viewer::sourceActivated);
    QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, centreOf(viewer, second));
    ASSERT_EQ(activated.count(), 1);
    // The signal carries the source map first and the printed text second.
    EXPECT_EQ(activated.at(0).at(0).toMap(), second.source);
    EXPECT_EQ(activated.at(0).at(1).toString(), second.text);

    // A text without a source is not a figure: no signal. The page's scale and offset come from
    // the two amounts found above (the zoom keeps both axes alike).
    const QPoint p0 = centreOf(viewer, *amounts[0]);
    const QPoint p1 = centreOf(viewer, second);
    // Maps page coordinates to the viewport as origin + point * scale. With centres at y 100 and
    // 120 on the page and 50 and 60 in the view, the scale is 10 / 20 = 0.5 and the origin 50 -
    // 100 * 0.5 = 0, so a text at y 140 is found at 70. The two amounts must lie on different
    // rows, or the divisor would be zero.
    const double scale =
        (p1.y() - p0.y()) / (second.rect.center().y() - amounts[0]->rect.center().y());
    const QPointF origin(p0.x() - amounts[0]->rect.center().x() * scale,
                         p0.y() - amounts[0]->rect.center().y() * scale);
    const QPoint onPlain = (origin + plain->rect.center() * scale).toPoint();
    EXPECT_EQ(viewer.sourcedItemAt(onPlain), nullptr);
    QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, onPlain);
    EXPECT_EQ(activated.count(), 1);

    // A click near the corner hits no figure and leaves nothing selected, so Return has nothing to
    // report and the count stays at one.
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(viewer.selectedItem(), nullptr);
    QTest::keyClick(&viewer, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);

    // A window that keeps the keyboard elsewhere (the preview's page box) still lets Enter
    // reach the figure just chosen.
    viewer.setFocusPolicy(Qt::NoFocus);
    // Keyboard focus needs an active window, so the test waits for activation before it checks
    // hasFocus(). Under Qt::NoFocus Qt gives no focus on a click, so the viewer has to take it
    // itself when a figure is chosen.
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
    // Created after generate(), so the signal for first showing page 1 is not counted below.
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
    // Numbers outside the report are clamped to its ends: 0 goes to page 1, and last + 50 to the
    // last page.
    viewer.gotoPage(0);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    viewer.gotoPage(last + 50);
    EXPECT_EQ(viewer.absolutePageNo(), last);
    viewer.firstPage();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // The seven moves lead to pages 2, last, last - 1, 3, 1, last and 1. This needs a report of at
    // least five pages: with four, last - 1 would already be page 3 and gotoPage(3) would change
    // nothing.
    EXPECT_EQ(pageChanges.count(), 7); // the move past the end changed nothing
    EXPECT_EQ(viewer.status(), QString("Página 1 de %1").arg(last));
}

// Going to a page by its number shows its top, wherever the view was within the page before.
TEST_F(ViewerTest, GoingToAPageShowsItsTop) {
    viewer.generate();
    viewer.setZoomPercentage(300); // a page taller than the view
    viewer.gotoPage(2);
    // gotoPage() counts from 1 but pageRect() from 0, so page 2 is index 1. This is the position
    // where a page's top lands after a jump, and page 3 must land at the same one.
    const int top = viewer.pageRect(1).top();
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->value() + 400);
    ASSERT_LT(viewer.pageRect(1).top(), top); // scrolled down within page 2
    viewer.gotoPage(3);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    EXPECT_EQ(viewer.pageRect(2).top(), top);
}

TEST_F(ViewerTest, ZoomSettingsFitThePageOrFollowThePercentage) {
    viewer.resize(800, 400); // wider than the landscape page's shape
    viewer.generate();
    viewer.setZoomPercentage(100);
    // The scroll range grows with the zoomed page, so it serves as the measure of the zoom: at 50
    // percent it must be smaller than here.
    const int normal = viewer.verticalBar().range();
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    viewer.setZoomPercentage(50);
    EXPECT_LT(viewer.verticalBar().range(), normal);
    EXPECT_EQ(viewer.zoomSetting(), ZoomSetting::Percentage);

    viewer.setZoomSetting(ZoomSetting::PageWidth);
    const int pageWidth = viewer.zoomPercentage();
    viewer.setZoomSetting(ZoomSetting::WholePage);
    const int wholePage = viewer.zoomPercentage();
    // In a view wider than the page's shape the height is the limit, so fitting the whole page
    // needs a smaller zoom than fitting its width.
    EXPECT_LT(wholePage, pageWidth);
    // The whole page fits the client area.
    EXPECT_LE(viewer.verticalBar().range(), viewer.clientHeight() + 1);
    viewer.resize(1200, 400);
    // The wider window must give a larger percentage for the same setting, as page width is worked
    // out from the view's current size.
    viewer.setZoomSetting(ZoomSetting::PageWidth);
    EXPECT_GT(viewer.zoomPercentage(), pageWidth);
}

TEST_F(ViewerTest, ScrollBoxRangeIsTheContentAndBottomIsRangeMinusClient) {
    viewer.generate();
    viewer.setZoomPercentage(150);
    // The bar object is const and held by value, yet setPosition() moves the view: it acts as a
    // handle on the viewer's scrolling and not as a snapshot.
    const ViewerScrollBar vertical = viewer.verticalBar();
    ASSERT_GT(vertical.range(), viewer.clientHeight());
    EXPECT_GT(vertical.increment(), 0);

    vertical.setPosition(vertical.position() + vertical.increment());
    EXPECT_EQ(vertical.position(), vertical.increment());
    // Positions are clamped to 0 and range minus client size. With a range of 1500 and a client
    // height of 600, this request would end at 900.
    vertical.setPosition(1000000);
    EXPECT_EQ(vertical.position(), vertical.range() - viewer.clientHeight());
    vertical.setPosition(-5);
    EXPECT_EQ(vertical.position(), 0);
    const ViewerScrollBar horizontal = viewer.horizontalBar();
    horizontal.setPosition(horizontal.range());
    // A page narrower than the view has nothing to scroll, so the expected end is held at 0
    // instead of going negative.
    EXPECT_EQ(horizontal.position(), std::max(0, horizontal.range() - viewer.clientWidth()));
}

TEST_F(ViewerTest, ShowsThePageDrawn) {
    viewer.generate();
    viewer.setZoomSetting(ZoomSetting::PageWidth);
    const QImage shot = viewer.grab().toImage();
    // Somewhere in the page's top band there is the dark logo and text.
    int dark = 0;
    // Samples y 30 to 149 and leaves out a strip at either side, so that the view's edges don't
    // count as page content. More than 100 pixels with a grey value below 100 are needed, which a
    // blank page would not give.
    for (int y = 30; y < 150; ++y) {
        for (int x = 30; x < shot.width() - 50; ++x)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
}

TEST_F(ViewerTest, PrintsThePagesItShowsWithoutRunningTheReportAgain) {
    kavro::test::TempDir dir;
    int runs = 0;
    // Counts runs of the report. It is still 1 after print(), which shows that the pages already
    // generated were used.
    sample.report().setBeforePrint([&](Report&) { ++runs; });
    viewer.generate();
    QPrinter& printer = sample.report().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("viewer.pdf"));
    // Both dialogs are turned off so that print() can finish with nobody there to answer them.
    sample.report().setShowPrintDialog(false);
    sample.report().setShowCancelDialog(false);

    ASSERT_TRUE(viewer.print());

    EXPECT_EQ(runs, 1);
    EXPECT_GT(QFileInfo(dir.filePath("viewer.pdf")).size(), 0);
}

// A viewer attached to a report that already ran shows that run's pages when they were kept
// whole; a printout kept them compact (drawn once, in order), so the viewer lays the report out
// again and shows and finds pages as after a run of its own.
// A page's texts but the print time, which a second run gives anew.
QStringList textsBesidesThePrintTime(const PageSet& pages, int index) {
    // Anchored at both ends, so only a text that is nothing but the time stamp is dropped; a text
    // that merely contains one stays in the comparison.
    static const QRegularExpression printTime(
        QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    QStringList texts = pages.pageTexts(index);
    texts.removeIf([](const QString& text) { return printTime.match(text).hasMatch(); });
    return texts;
}

TEST(ViewerAttachedAfterARun, ShowsWholePagesHoweverTheLastRunKeptThem) {
    struct Case {
        const char* name;
        PageRetention lastRun;
        bool runsAgain;
    };
    // Whole pages from the last run can be shown as they are, so one run is enough. Compact ones
    // need a second run, started by attaching the viewer.
    for (const Case& c : {Case{"shown", PageRetention::Whole, false},
                          Case{"printed", PageRetention::Compact, true}}) {
        SCOPED_TRACE(c.name);
        sample::SalesReport sample;
        int runs = 0;
        QObject::connect(&sample.report(), &Report::generationStarted, [&] { ++runs; });
        const auto lastRun = sample.report().generate(c.lastRun);
        ASSERT_EQ(lastRun->isCompact(), c.lastRun == PageRetention::Compact);
        // The texts are copied out before the viewer is attached, so they remain a record of the
        // first run to compare with whatever the viewer shows.
        std::vector<QStringList> expected;
        for (int i = 0; i < lastRun->pageCount(); ++i)
            expected.push_back(textsBesidesThePrintTime(*lastRun, i));
        const QString element = sample.report().detail().elements().front()->name();
        ASSERT_FALSE(element.isEmpty());

        Viewer viewer;
        viewer.resize(800, 600);
        viewer.show();
        viewer.setReport(&sample.report());

        // This must come before the other checks: pageCount() blocks until the run is over, so the
        // run count and the pages are final from here on.
        EXPECT_EQ(viewer.pageCount(), int(expected.size())); // waits for a run in progress
        EXPECT_EQ(runs, c.runsAgain ? 2 : 1);
        ASSERT_TRUE(viewer.pages());
        EXPECT_FALSE(viewer.pages()->isCompact());
        EXPECT_TRUE(viewer.pages()->isComplete());
        for (int i = 0; i < int(expected.size()); ++i)
            EXPECT_EQ(textsBesidesThePrintTime(*viewer.pages(), i), expected[size_t(i)])
                << "page " << i + 1;
        EXPECT_FALSE(viewer.pages()->findItems(element).empty());
        EXPECT_EQ(viewer.absolutePageNo(), 1);
        viewer.setReport(nullptr);
    }
}

// The report generated in the background, its pages laid out only as they are asked for, so
// what is ready at each point is known.
class BackgroundViewerTest : public ViewerTest {
protected:
    BackgroundViewerTest() {
        // Without this the event loop would lay out further pages by itself, and the exact ready
        // counts in these tests would depend on timing.
        viewer.setLayoutAhead(false);
        QObject::connect(&viewer, &Viewer::statusChanged, [this] { statuses << viewer.status(); });
        sample.report().setCancelHandler([this] { ++cancels; });
        QObject::connect(&sample.report(), &Report::generationStarted, [this] { ++runs; });
    }

    // The page count of the same report generated at once.
    static int wholeCount() {
        // Uses a separate report, so this run adds nothing to the fixture's run counter and leaves
        // the viewer's pages alone.
        sample::SalesReport other;
        return other.report().generate()->pageCount();
    }

    int pdfPages(const QString& path) {
        QFile file(path);
        // An unreadable file gives -1, which can't equal a page count, so the comparison in the
        // test fails instead of passing by chance.
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // The lookahead keeps the page tree out of the count: "/Type /Page" matches, "/Type
        // /Pages" does not.
        static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF can't upset
        // the decoding.
        return int(QString::fromLatin1(file.readAll()).count(pageObject));
    }

    // Sets up the report's own printer, the one viewer.print() prints to, so it must be called
    // before printing.
    void printToPdf(const QString& path) {
        QPrinter& printer = sample.report().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        sample.report().setShowPrintDialog(false);
        sample.report().setShowCancelDialog(false);
    }

    QStringList statuses;
    // Calls of the report's cancel handler: a stopped generation adds one, one that runs to its
    // end adds none.
    int cancels = 0;
    int runs = 0;
};

TEST_F(BackgroundViewerTest, PageOneShowsAtOnceAndEveryPageGetsTheCountOnceKnown) {
    QSignalSpy pageChanges(&viewer, &Viewer::pageChanged);
    viewer.beginGeneration();

    EXPECT_TRUE(viewer.isGenerating());
    EXPECT_EQ(viewer.readyPageCount(), 1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(pageChanges.count(), 1);
    EXPECT_EQ(viewer.status(), "Página 1 de ?");
    EXPECT_TRUE(viewer.pages()->pageTexts(0).contains("Página 1 de ?"));
    // Taken while the footer still shows "?" for the count, to prove later that the page on screen
    // is repainted and not only its stored text changed.
    const QImage before = viewer.grab().toImage();

    const int count = viewer.pageCount(); // waits for the rest
    EXPECT_EQ(count, wholeCount());
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.status(), QString("Página 1 de %1").arg(count));
    EXPECT_TRUE(viewer.pages()->pageTexts(0).contains(QString("Página 1 de %1").arg(count)));
    // The page already on screen is drawn again with the count in its footer.
    EXPECT_NE(viewer.grab().toImage(), before);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cancels, 0);
}

TEST_F(BackgroundViewerTest, LayingOutAllPagesFinishesTheReportOrSaysItWasStopped) {
    viewer.beginGeneration();
    ASSERT_EQ(viewer.readyPageCount(), 1);
    EXPECT_TRUE(viewer.layOutAllPages());
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(viewer.readyPageCount(), wholeCount());
    EXPECT_TRUE(statuses.contains("Gerando página 2..."));
    // On a finished report the call succeeds at once and starts no new run, as the run count below
    // confirms.
    EXPECT_TRUE(viewer.layOutAllPages()) << "nothing left to lay out";
    EXPECT_EQ(runs, 1);

    // Starts the report afresh, so the ready pages count from one again and gotoPage(2) brings
    // them to exactly two before the stop.
    viewer.beginGeneration();
    viewer.gotoPage(2);
    viewer.stopGeneration();
    EXPECT_FALSE(viewer.layOutAllPages()) << "stopped: the pages stay incomplete";
    EXPECT_EQ(viewer.readyPageCount(), 2);
}

TEST_F(BackgroundViewerTest, PagingBeyondTheReadyPagesWaitsForThemWithProgress) {
    viewer.beginGeneration();
    ASSERT_EQ(viewer.readyPageCount(), 1);

    viewer.gotoPage(3);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    EXPECT_EQ(viewer.readyPageCount(), 3); // no further than asked
    EXPECT_TRUE(viewer.isGenerating());
    // While a page is awaited, the status names both the page being laid out and the one asked
    // for.
    EXPECT_TRUE(statuses.contains("Gerando página 2 (aguardando a página 3)..."));
    EXPECT_EQ(viewer.status(), "Página 3 de ?");

    // Page 4 is not ready yet, so this lays out one more page; lastPage() then has to wait for all
    // the rest.
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 4);
    viewer.lastPage();
    const int count = wholeCount();
    EXPECT_EQ(viewer.absolutePageNo(), count);
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(viewer.status(), QString("Página %1 de %1").arg(count));
}

TEST_F(BackgroundViewerTest, StoppingKeepsThePagesReadyAndSaysSo) {
    viewer.beginGeneration();
    viewer.gotoPage(2);

    viewer.stopGeneration();
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(viewer.status(), "Página 2 de ? - geração interrompida");
    // After a stop, a page that was never laid out is not waited for: the move is clamped to the
    // last ready page, and pageCount() returns 2 at once.
    viewer.gotoPage(5); // only what is there
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.pageCount(), 2);
    // Stopping again does nothing, so the cancel handler is not called a second time.
    viewer.stopGeneration();
    EXPECT_EQ(cancels, 1);
}

TEST_F(BackgroundViewerTest, PrintingPrintsTheWholeReportWhileGeneratingAndAfterAStop) {
    struct Case {
        const char* name;
        bool stopFirst;
        int expectedRuns;
    };
    // Printing during generation completes the run in progress, so one run is enough. After a stop
    // the remaining pages can't be continued, so the report runs again from the start, which makes
    // two.
    const Case cases[] = {{"while generating", false, 1}, {"after a stop", true, 2}};
    const int count = wholeCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share the fixture, so the counter starts over for each; otherwise the second
        // would include the first one's run.
        runs = 0;
        kavro::test::TempDir dir;
        const QString pdf = dir.filePath("viewer.pdf");
        printToPdf(pdf);
        viewer.beginGeneration();
        if (c.stopFirst)
            viewer.stopGeneration();

        ASSERT_TRUE(viewer.print());
        EXPECT_EQ(pdfPages(pdf), count);
        EXPECT_EQ(runs, c.expectedRuns);
        EXPECT_EQ(viewer.readyPageCount(), count);
        EXPECT_TRUE(viewer.pages()->isComplete());
    }
}

TEST_F(BackgroundViewerTest, AnErrorAfterPageOneEndsTheGenerationAndIsAnnounced) {
    int details = 0;
    sample.report().detail().setBeforePrint([&](Band&) {
        // The 60th detail lies beyond page one, so beginGeneration() still succeeds and the error
        // comes up only when later pages are laid out.
        if (++details == 60)
            throw std::runtime_error("conexão perdida");
    });
    // With a listener that takes the error, lastPage() returns normally. With none, the error is
    // thrown out of the call that was waiting for the pages, so it can't go unnoticed.
    for (const bool listened : {true, false}) {
        SCOPED_TRACE(listened ? "listened" : "unheard");
        // Reset so that the second run fails at the same detail; the hook compares for equality
        // and would not throw again at a higher count.
        details = 0;
        QString announced;
        const auto listener =
            listened
                ? QObject::connect(&viewer, &Viewer::generationFailed,
                                   [&] {
                                       try {
                                           // Taking the error hands it over and clears it in the
                                           // viewer. That marks it as dealt with and leaves
                                           // nullptr for the check after the run.
                                           std::rethrow_exception(viewer.takeGenerationError());
                                       } catch (const std::exception& e) {
                                           announced = QString::fromUtf8(e.what());
                                       }
                                   })
                : QMetaObject::Connection();
        viewer.beginGeneration();
        ASSERT_EQ(viewer.readyPageCount(), 1);
        if (listened) {
            viewer.lastPage();
            EXPECT_EQ(announced, "conexão perdida");
            // The lambda refers to this round's local string and must not be connected in the next
            // round, which tests the case without a listener.
            QObject::disconnect(listener);
        } else {
            EXPECT_THROW(viewer.lastPage(), std::runtime_error);
        }
        EXPECT_FALSE(viewer.isGenerating());
        EXPECT_EQ(viewer.takeGenerationError(), nullptr);
        EXPECT_GE(viewer.readyPageCount(), 1);
    }
}

TEST_F(BackgroundViewerTest, LaidOutAheadTheRestFollowsFromTheEventLoop) {
    // Turns on what the fixture turned off. One page is ready right after the start because no
    // events have been processed yet; the wait below runs the event loop, with a limit of 60
    // seconds.
    viewer.setLayoutAhead(true);
    viewer.beginGeneration();
    EXPECT_EQ(viewer.readyPageCount(), 1);
    // Only events: no page is asked for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer.isGenerating(); }, 60000));
    EXPECT_EQ(viewer.readyPageCount(), wholeCount());
    EXPECT_EQ(viewer.status(), QString("Página 1 de %1").arg(viewer.readyPageCount()));
}

TEST(ViewerWithoutItsReport, AReportGoneWhileGeneratingEndsTheGenerationWithItsPages) {
    // Held by pointer so that the report can be destroyed while the viewer is still alive and
    // generating.
    auto sample = std::make_unique<sample::SalesReport>();
    Viewer viewer;
    viewer.setLayoutAhead(false);
    viewer.setReport(&sample->report());
    viewer.beginGeneration();
    ASSERT_TRUE(viewer.isGenerating());

    // The viewer must notice the loss by itself: it ends the generation, drops its pointer to the
    // report and keeps the one page laid out so far. If it still took the report as running,
    // lastPage() would wait for pages that can't come.
    sample.reset();
    viewer.lastPage(); // returns: nothing is left to wait for
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.report(), nullptr);
}

} // namespace
} // namespace report
