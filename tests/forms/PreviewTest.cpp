/*
 * Drives the report preview as a user would, with keys, clicks and wheel turns, over a listing
 * generated in memory, and checks the viewer, the page box, the status line and the errors
 * reported. Most tests hand a script to runPreview, which queues it and then enters the window's
 * modal loop, so the script runs while the window is up. The fixture counts generations and
 * collects errors across a whole test, which is how a test shows that something was done without
 * running the report again. The later fixture builds on the first one and adds helpers for the
 * find bar and the wheel; two tests outside the fixtures open their own window.
 */
#include "FormTestSupport.h"
#include "ModalAnswers.h"
#include "TempDir.h"
#include "app/Application.h"
#include "forms/NumEdit.h"
#include "forms/U_RelatorioExportar.h"
#include "forms/preview/FindBar.h"
#include "forms/preview/PreviewTools.h"
#include "forms/preview/PreviewWindow.h"
#include "forms/preview/SidePanel.h"
#include "forms/preview/U_Preview.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/TextElements.h"
#include "reportview/Viewer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace {

using report::ZoomSetting;

// A plain listing of a few hundred rows: several portrait pages with a header and "page n of N".
// Grouped, every block of 60 rows starts a page and is a section of the outline.
class ListingReport {
public:
    static constexpr int kBlockRows = 60;

    // The group is added after build, on top of the finished plain layout, so both variants print
    // the same bands and texts.
    explicit ListingReport(int rows = 300, bool grouped = false)
        : rows_(QStringLiteral("Linhas"), {QStringLiteral("NUMERO"), QStringLiteral("DESCRICAO"),
                                           QStringLiteral("VALOR"), QStringLiteral("BLOCO")}) {
        for (int i = 1; i <= rows; ++i) {
            // Every seventh value is negative: row 35 gives -1303.75, row 300 gives 11175. The
            // block number comes from integer division, so rows 1 to 60 are block 1, row 61 starts
            // block 2 and row 300 falls in block 5. The searches and the outline test rely on
            // these numbers.
            rows_.appendRecord({i, QStringLiteral("Lançamento %1 da conta corrente").arg(i),
                                (i % 7 == 0 ? -1.0 : 1.0) * (i * 37.25), (i - 1) / kBlockRows + 1});
        }
        build();
        if (grouped) {
            report::Group& block =
                report_.addGroup(QStringLiteral("grpBloco"), QStringLiteral("BLOCO"));
            block.setNewPage(true);
            // The caption is read from the record that is current when the report asks for it. The
            // lambda holds this object's address, so the listing has to stay where it was built.
            block.setOutline(0, [this] {
                return QStringLiteral("Bloco %1")
                    .arg(rows_.valueByName(QStringLiteral("BLOCO")).toInt());
            });
        }
    }

    report::Report& report() { return report_; }

private:
    // Adds an element to the band with the height and font shared by the listing, and returns it
    // so that the caller can set its field or override the font, as the title does.
    template <class T>
    T& placed(report::Band& band, const QString& name, double left, double top, double width) {
        T& element = band.add<T>(name);
        element.setGeometry(left, top, width, 4);
        element.setFont(report::FontStyle::arial(9));
        return element;
    }

    void build() {
        report_.setPaperSize(QSizeF(210, 297));
        report_.setPipeline(&rows_);
        // The value column and the page number both start at this width less 40 and are 40 wide,
        // so their right edges meet the printable edge.
        const double width = report_.pageSetup().printableWidth();

        report::Band& header = report_.pageHeader();
        header.setHeight(10);
        auto& title = placed<report::Label>(header, QStringLiteral("lblTitulo"), 0, 2, width);
        title.setText(QStringLiteral("Movimento de Caixa"));
        title.setFont(report::FontStyle::arial(14, true));

        report::Band& detail = report_.detail();
        detail.setHeight(5);
        placed<report::DataText>(detail, QStringLiteral("txtNumero"), 0, 0.5, 20)
            .setField(QStringLiteral("NUMERO"));
        placed<report::DataText>(detail, QStringLiteral("txtDescricao"), 25, 0.5, 120)
            .setField(QStringLiteral("DESCRICAO"));
        auto& value =
            placed<report::DataText>(detail, QStringLiteral("txtValor"), width - 40, 0.5, 40);
        value.setField(QStringLiteral("VALOR"));
        // The second section prints negatives in parentheses, so row 35 appears as (1.303,75)
        // where the locale uses a comma for decimals. The find test searches for that text.
        value.setDisplayFormat(QStringLiteral("#,0.00;(#,0.00)"));
        value.setAlignment(Qt::AlignRight);

        report::Band& footer = report_.pageFooter();
        footer.setHeight(6);
        auto& pageNo = footer.add<report::SystemVariable>(QStringLiteral("svPagina"));
        pageNo.setGeometry(width - 40, 1, 40, 4);
        // The total is unknown until the last page is laid out; until then the text carries a
        // question mark in its place, which a test below checks.
        pageNo.setValue(report::SystemValue::PageNofN);
        pageNo.setAlignment(Qt::AlignRight);
    }

    // Declared before the report, which keeps a pointer to it, so that the report is destroyed
    // first.
    report::MemoryPipeline rows_;
    report::Report report_;
};

// One listing, one preview window and the two records that tests check. A test may call runPreview
// more than once; the generation count and the errors then add up over the showings.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&listing.report(), &report::Report::generationStarted,
                         [this] { ++generations; });
        // Exceptions that reach the application are collected as text, so a test can check both
        // that a failure was reported and how many times.
        app::Application::instance().setExceptionHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    // The handler holds a pointer to this fixture and the application outlives it, so it has to be
    // removed after every test.
    void TearDown() override { app::Application::instance().setExceptionHandler({}); }

    // Runs `script` inside the modal preview once its window is active; closes the window after
    // the script unless the script did.
    void runPreview(const std::function<void()>& script) {
        // The timer is queued before Execute, because Execute blocks until the window closes. An
        // ASSERT that fails in the script leaves just the script, so the closing step below still
        // runs and the modal loop ends.
        bool ran = false;
        QTimer::singleShot(0, &preview, [&] {
            ran = true;
            if (QTest::qWaitForWindowActive(&preview)) {
                QCoreApplication::processEvents(); // what the window queued on its activation
                script();
            } else
                ADD_FAILURE() << "the preview window never became active";
            if (preview.isVisible())
                preview.close();
        });
        preview.Execute(listing.report());
        // Catches a showing that ended before the script had its turn, which would otherwise pass
        // with nothing checked.
        EXPECT_TRUE(ran);
    }

    report::Viewer& viewer() { return *preview.ppViewer1; }
    TNumEdit& pageBox() { return *preview.NumEdit1; }
    int shownInBox() { return int(pageBox().value()); }

    // Sends the key to whichever widget has the focus, as the keyboard would, so a test also
    // depends on the focus being where it expects. Some widget must have it.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }

    // Selecting everything first makes the typed text replace the page number instead of being
    // added to it. Return then goes to the focused widget, so the box must already have the focus.
    void typeInPageBox(const QString& text) {
        pageBox().selectAll();
        QTest::keyClicks(&pageBox(), text);
        key(Qt::Key_Return);
    }

    // Declared before the preview, so the window is destroyed while the report it showed still
    // exists.
    ListingReport listing;
    TF_Preview preview;
    int generations = 0;
    QStringList errors;
};

TEST_F(PreviewTest, OpeningRendersPageOneWithoutAClickAndLaterEntriesDoNotRerun) {
    runPreview([&] {
        EXPECT_TRUE(preview.isMaximized());
        EXPECT_EQ(generations, 1);
        EXPECT_TRUE(preview.executed());
        // Each row is 5 high on paper 297 high, so a page holds fewer than 60 of the 300 rows and
        // the listing needs more than five pages. Tests that go to page 3 or 5 depend on that.
        ASSERT_GT(viewer().pageCount(), 4);
        EXPECT_EQ(viewer().absolutePageNo(), 1);
        EXPECT_TRUE(pageBox().hasFocus());
        EXPECT_EQ(shownInBox(), 1);
        EXPECT_EQ(preview.L_Status->text(), QString("Página 1 de %1").arg(viewer().pageCount()));
        EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(viewer().zoomSetting(), ZoomSetting::PageWidth);

        // Away to the zoom list and back: the box is entered again, the report is not rerun.
        key(Qt::Key_Tab);
        EXPECT_TRUE(preview.AdrockComboBox1->hasFocus());
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(pageBox().hasFocus());
        EXPECT_EQ(generations, 1);

        // Saves a picture of the window when the variable names a file; otherwise nothing is
        // written.
        if (const QByteArray shot = qgetenv("KAVRO_PREVIEW_SCREENSHOT"); !shot.isEmpty())
            preview.grab().save(QString::fromLocal8Bit(shot));
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The report stays the caller's: the viewer lets it go when the window closes.
    EXPECT_EQ(viewer().report(), nullptr);
}

// Numbers outside the report are brought to its nearest end: 99 shows the last page and 0 shows
// page 1. The box is compared as well as the viewer, since it could keep the typed number while
// the viewer stays put.
TEST_F(PreviewTest, TypedPageNumberAndEnterGoToThatPageAndTheBoxFollowsTheViewer) {
    runPreview([&] {
        typeInPageBox("3");
        EXPECT_EQ(viewer().absolutePageNo(), 3);
        EXPECT_EQ(shownInBox(), 3);
        EXPECT_TRUE(pageBox().hasFocus()); // Enter turns the page without leaving the box

        const int last = viewer().pageCount();
        typeInPageBox("99");
        EXPECT_EQ(viewer().absolutePageNo(), last);
        EXPECT_EQ(shownInBox(), last);
        // Beyond the end again: the viewer stays on its last page and says nothing; the box
        // must still show that page rather than what was typed.
        typeInPageBox("77");
        EXPECT_EQ(shownInBox(), last);
        typeInPageBox("0");
        EXPECT_EQ(viewer().absolutePageNo(), 1);
        EXPECT_EQ(shownInBox(), 1);

        // Leaving the box by Tab also goes to the typed page.
        pageBox().selectAll();
        QTest::keyClicks(&pageBox(), "2");
        key(Qt::Key_Tab);
        EXPECT_EQ(viewer().absolutePageNo(), 2);
        EXPECT_EQ(shownInBox(), 2);
        EXPECT_EQ(preview.L_Status->text(), QString("Página 2 de %1").arg(last));
    });
}

TEST_F(PreviewTest, PageButtonsPageTheViewerAndTheBoxShowsItsPage) {
    runPreview([&] {
        const int last = viewer().pageCount();
        struct Step {
            QToolButton* button;
            int expected;
        };
        // The steps build on each other from page 1: next, next, prior, last, first. The final
        // prior is pressed on page 1 and has to stay there.
        const Step steps[] = {{preview.SpeedButton5, 2}, {preview.SpeedButton5, 3},
                              {preview.SpeedButton4, 2}, {preview.SpeedButton6, last},
                              {preview.SpeedButton3, 1}, {preview.SpeedButton4, 1}};
        for (const Step& step : steps) {
            QTest::mouseClick(step.button, Qt::LeftButton);
            EXPECT_EQ(viewer().absolutePageNo(), step.expected)
                << step.button->toolTip().toStdString();
            EXPECT_EQ(shownInBox(), step.expected);
        }
        EXPECT_TRUE(pageBox().hasFocus()); // the page buttons take no focus
    });
}

// Where the vertical (or horizontal) scroll position stands before or after a key.
enum class At { Top, Middle, Bottom, Any };

// One key press: where the viewer stands before it, and the page and scroll position expected
// after it. Page 0 stands for the last page because the page count is not known when the table is
// built.
struct SteeringCase {
    const char* name;
    int startPage; // 0: the last page
    At start;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expectedPage; // 0: the last page
    At expected;
    int incrementsFromMiddle; // when `expected` is Middle
    // Chooses which scroll bar is set up and measured; the left and right arrow cases set it.
    bool horizontal = false;
};

std::ostream& operator<<(std::ostream& out, const SteeringCase& c) {
    return out << c.name;
}

// Positions are counted in scroll increments from the middle: an arrow moves by 1 and Page Up or
// Page Down by 10. At the edge of a page those two turn it instead, landing at the top of the next
// page or the bottom of the prior one. Ctrl with Home or End goes to the first or last page, but
// with Shift added the key stays within the page. The keypad modifier must not change what
// Ctrl+End does.
const SteeringCase steeringCases[] = {
    {"Down", 2, At::Middle, Qt::Key_Down, Qt::NoModifier, 2, At::Middle, 1},
    {"Up", 2, At::Middle, Qt::Key_Up, Qt::NoModifier, 2, At::Middle, -1},
    {"Right", 2, At::Middle, Qt::Key_Right, Qt::NoModifier, 2, At::Middle, 1, true},
    {"Left", 2, At::Middle, Qt::Key_Left, Qt::NoModifier, 2, At::Middle, -1, true},
    {"PageDownInsideAPage", 2, At::Middle, Qt::Key_PageDown, Qt::NoModifier, 2, At::Middle, 10},
    {"PageDownAtTheBottom", 2, At::Bottom, Qt::Key_PageDown, Qt::NoModifier, 3, At::Top, 0},
    {"PageUpInsideAPage", 3, At::Middle, Qt::Key_PageUp, Qt::NoModifier, 3, At::Middle, -10},
    {"PageUpAtTheTop", 3, At::Top, Qt::Key_PageUp, Qt::NoModifier, 2, At::Bottom, 0},
    {"Home", 3, At::Middle, Qt::Key_Home, Qt::NoModifier, 3, At::Top, 0},
    {"CtrlHome", 3, At::Middle, Qt::Key_Home, Qt::ControlModifier, 1, At::Any, 0},
    {"CtrlShiftHome", 3, At::Middle, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 3,
     At::Top, 0},
    {"End", 2, At::Middle, Qt::Key_End, Qt::NoModifier, 2, At::Bottom, 0},
    {"CtrlEnd", 2, At::Middle, Qt::Key_End, Qt::ControlModifier, 0, At::Any, 0},
    {"CtrlShiftEnd", 2, At::Middle, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 2,
     At::Bottom, 0},
    {"CtrlKeypadEnd", 2, At::Middle, Qt::Key_End, Qt::ControlModifier | Qt::KeypadModifier, 0,
     At::Any, 0},
};

class PreviewSteeringTest : public PreviewTest,
                            public ::testing::WithParamInterface<SteeringCase> {};

// Puts the viewer at the case's page and position, presses one key in the page box, and checks
// page, position and focus. The focus check matters because the next key would otherwise miss the
// box.
TEST_P(PreviewSteeringTest, PageBoxKeysSteerTheViewer) {
    const SteeringCase& c = GetParam();
    runPreview([&] {
        // Large enough to scroll both ways, with room either side of the middle.
        preview.AdrockComboBox1->setCurrentText("150%");
        ASSERT_TRUE(pageBox().hasFocus());
        const int last = viewer().pageCount();
        // Fetched once and read again after the key press, so the same object has to report the
        // current position.
        const report::ViewerScrollBar bar =
            c.horizontal ? viewer().horizontalBar() : viewer().verticalBar();
        const int client = c.horizontal ? viewer().clientWidth() : viewer().clientHeight();
        // The furthest scroll position is the range less the visible part. It is computed at each
        // use because the key may have changed the page.
        const auto bottom = [&] { return bar.range() - client; };
        const int middle = 200;
        // Without this room a Page Down from the middle would be cut short at the bottom, and the
        // expected position would be wrong for a reason unrelated to the key.
        ASSERT_GT(bottom(), middle + 10 * bar.increment());

        // The page is turned before the position is set, so that the start position holds whatever
        // the page turn does to the scrolling.
        viewer().gotoPage(c.startPage == 0 ? last : c.startPage);
        bar.setPosition(c.start == At::Top ? 0 : c.start == At::Bottom ? bottom() : middle);

        key(c.key, c.modifiers);

        EXPECT_EQ(viewer().absolutePageNo(), c.expectedPage == 0 ? last : c.expectedPage);
        EXPECT_EQ(shownInBox(), viewer().absolutePageNo());
        switch (c.expected) {
        case At::Top:
            EXPECT_EQ(bar.position(), 0);
            break;
        case At::Bottom:
            EXPECT_EQ(bar.position(), bottom());
            break;
        case At::Middle:
            // For Page Down this is 200 plus ten increments, for Up it is 200 less one.
            EXPECT_EQ(bar.position(), middle + c.incrementsFromMiddle * bar.increment());
            break;
        case At::Any:
            break;
        }
        EXPECT_TRUE(pageBox().hasFocus());
    });
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so a new case must follow both rules.
INSTANTIATE_TEST_SUITE_P(Keys, PreviewSteeringTest, ::testing::ValuesIn(steeringCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Home and End do two jobs at once: they scroll the viewer and still move the cursor within the
// typed text. The 12 is never confirmed with Enter, so it stays in the box as typed.
TEST_F(PreviewTest, SteeringKeysStillReachTheBox) {
    runPreview([&] {
        pageBox().selectAll();
        QTest::keyClicks(&pageBox(), "12");
        key(Qt::Key_Home);
        EXPECT_EQ(pageBox().cursorPosition(), 0);
        EXPECT_EQ(viewer().verticalBar().position(), 0);
        key(Qt::Key_End);
        EXPECT_EQ(pageBox().cursorPosition(), 2);
        EXPECT_EQ(pageBox().text(), "12");
    });
}

TEST_F(PreviewTest, ZoomListSetsTheViewerAndHandsTheFocusBack) {
    struct ZoomCase {
        const char* item;
        ZoomSetting setting;
        int percent; // 0: fitted to the window
    };
    // Each item differs from the one chosen before it, and the first differs from the page width
    // that the window opens with, so every choice is a real change of the list.
    const ZoomCase cases[] = {
        {"Página Inteira", ZoomSetting::WholePage, 0},
        {"10%", ZoomSetting::Percentage, 10},
        {"25%", ZoomSetting::Percentage, 25},
        {"50%", ZoomSetting::Percentage, 50},
        {"75%", ZoomSetting::Percentage, 75},
        {"100%", ZoomSetting::Percentage, 100},
        {"150%", ZoomSetting::Percentage, 150},
        {"Tamanho Normal", ZoomSetting::Percentage, 100},
        {"Largura da Página", ZoomSetting::PageWidth, 0},
    };
    runPreview([&] {
        for (const ZoomCase& c : cases) {
            // Needed on every round, because choosing an item hands the focus back to the page
            // box.
            key(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(preview.AdrockComboBox1->hasFocus()) << c.item;
            preview.AdrockComboBox1->setCurrentText(QString::fromUtf8(c.item));
            EXPECT_EQ(viewer().zoomSetting(), c.setting) << c.item;
            // A fitted zoom depends on the size of the window, so just its setting is compared.
            if (c.percent != 0) {
                EXPECT_EQ(viewer().zoomPercentage(), c.percent) << c.item;
            }
            EXPECT_TRUE(pageBox().hasFocus()) << c.item;
        }
        EXPECT_EQ(generations, 1);
    });
}

// Compares the scroll ranges as well as the percentage, so two items that report the same number
// but draw at different sizes would fail.
TEST_F(PreviewTest, TamanhoNormalIsTheSameZoomAs100Percent) {
    runPreview([&] {
        preview.AdrockComboBox1->setCurrentText("Tamanho Normal");
        const int percent = viewer().zoomPercentage();
        const int height = viewer().verticalBar().range();
        const int width = viewer().horizontalBar().range();
        // Going through another zoom makes the return to 100% a real change, and the check after
        // it proves that the range reacts to the zoom at all.
        preview.AdrockComboBox1->setCurrentText("50%");
        ASSERT_NE(viewer().verticalBar().range(), height);
        preview.AdrockComboBox1->setCurrentText("100%");
        EXPECT_EQ(viewer().zoomPercentage(), percent);
        EXPECT_EQ(viewer().verticalBar().range(), height);
        EXPECT_EQ(viewer().horizontalBar().range(), width);
    });
}

// From the page width item shown at opening, one press of Down selects the whole page item. It
// takes effect at once, without Enter, and the focus goes back to the page box.
TEST_F(PreviewTest, ZoomListTakesArrowKeysAfterCtrlZ) {
    runPreview([&] {
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(preview.AdrockComboBox1->hasFocus());
        key(Qt::Key_Down);
        EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Página Inteira");
        EXPECT_EQ(viewer().zoomSetting(), ZoomSetting::WholePage);
        EXPECT_TRUE(pageBox().hasFocus());
    });
}

// Ctrl+G enters the page box again after the report has been generated, so the count has to stay
// at 1.
TEST_F(PreviewTest, CtrlGAndCtrlZMoveTheFocus) {
    runPreview([&] {
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(preview.AdrockComboBox1->hasFocus());
        key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(pageBox().hasFocus());
        EXPECT_EQ(generations, 1);
    });
}

TEST_F(PreviewTest, CtrlPPrintsThePagesShown) {
    kavro::test::TempDir dir;
    const QString pdf = dir.filePath("preview.pdf");
    // The printer writes to a file and both dialogs are switched off, so that printing does not
    // wait for a user inside the modal loop.
    QPrinter& printer = listing.report().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    listing.report().setShowPrintDialog(false);
    listing.report().setShowCancelDialog(false);
    int pages = 0;
    runPreview([&] {
        // Taken while the window is open, since the viewer lets the report go when it closes.
        pages = viewer().pageCount();
        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(preview.isVisible());
    });
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // Counts page objects in the raw PDF. The lookahead rejects /Pages, the node that groups them,
    // which would otherwise add to the count. Reading the file as Latin-1 turns each byte into one
    // character, so binary parts do no harm to the search.
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    EXPECT_EQ(int(content.count(pageObject)), pages);
    EXPECT_EQ(generations, 1); // printed from the preview's pages, not run again
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Shows the same window twice and closes it once by key and once by button, which also proves that
// a closed preview can be executed again.
TEST_F(PreviewTest, EscAndSairCloseTheWindow) {
    for (const bool byEsc : {true, false}) {
        runPreview([&] {
            if (byEsc)
                key(Qt::Key_Escape);
            else
                QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
            EXPECT_FALSE(preview.isVisible());
        });
        EXPECT_FALSE(preview.isVisible());
    }
    // Each showing generated afresh.
    EXPECT_EQ(generations, 2);
}

TEST_F(PreviewTest, AFailedRunIsReportedAndTheNextEntryTriesAgain) {
    bool fail = true;
    // The flag is captured by reference, so the script can let the next run succeed while the
    // window stays open.
    listing.report().setBeforePrint([&](report::Report&) {
        if (fail)
            throw std::runtime_error("dados indisponíveis");
    });
    runPreview([&] {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first(), "dados indisponíveis");
        EXPECT_FALSE(preview.executed());
        EXPECT_EQ(viewer().pageCount(), 0);

        fail = false;
        // Leaving the page box and entering it again is what starts a new run, and it does so
        // because the failed one left the preview marked as not executed.
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(preview.executed());
        EXPECT_GT(viewer().pageCount(), 4);
        EXPECT_EQ(shownInBox(), 1);
    });
    // Still the single error of the first run: the second attempt added none.
    EXPECT_EQ(errors.size(), 1);
}

// Records what the window showed while pages were still arriving, then compares it with the final
// state. The recorders are connected before the window opens, because the early texts are replaced
// as soon as the count is known.
TEST_F(PreviewTest, PageOneShowsBeforeTheCountIsKnownAndItsFooterGetsTheCountAfterwards) {
    QStringList statuses;
    QObject::connect(preview.ppViewer1, &report::Viewer::statusChanged,
                     [&] { statuses << preview.L_Status->text(); });
    QStringList firstFooter;
    QObject::connect(preview.ppViewer1, &report::Viewer::pageChanged, [&] {
        // Keeps the texts of page 1 from the first page change that shows it. Pages are numbered
        // from 0 in the page store and from 1 in the viewer.
        if (firstFooter.isEmpty() && viewer().absolutePageNo() == 1)
            firstFooter = viewer().pages()->pageTexts(0);
    });
    runPreview([&] {
        // Asking for the count waits for the last page, so the checks after it see the finished
        // report.
        const int count = viewer().pageCount();
        ASSERT_GT(count, 1);
        EXPECT_EQ(viewer().absolutePageNo(), 1);
        EXPECT_EQ(shownInBox(), 1);
        EXPECT_EQ(preview.L_Status->text(), QString("Página 1 de %1").arg(count));
        EXPECT_TRUE(viewer().pages()->pageTexts(0).contains(QString("Página 1 de %1").arg(count)));
    });
    // Page 1 was on screen while the rest was still to be laid out.
    EXPECT_TRUE(statuses.contains("Página 1 de ?")) << statuses.join('|').toStdString();
    EXPECT_TRUE(firstFooter.contains("Página 1 de ?")) << firstFooter.join('|').toStdString();
    EXPECT_EQ(generations, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The first Esc ends the wait for a page and leaves the window open on the last page that is
// ready; with nothing left to stop, the second one closes it.
TEST_F(PreviewTest, EscWhileWaitingForAPageStopsTheGenerationAndASecondEscCloses) {
    int cancels = 0;
    listing.report().setCancelHandler([&] { ++cancels; });
    preview.ppViewer1->setLayoutAhead(false); // so page 5 is surely not ready yet
    runPreview([&] {
        ASSERT_TRUE(viewer().isGenerating());
        // Pressed while the box waits for page 5.
        QTimer::singleShot(0, &preview, [&] { key(Qt::Key_Escape); });
        typeInPageBox("5");

        EXPECT_TRUE(preview.isVisible());
        EXPECT_FALSE(viewer().isGenerating());
        EXPECT_EQ(cancels, 1);
        EXPECT_LT(viewer().absolutePageNo(), 5);
        EXPECT_EQ(viewer().absolutePageNo(), viewer().readyPageCount());
        EXPECT_EQ(shownInBox(), viewer().absolutePageNo());
        EXPECT_TRUE(preview.L_Status->text().endsWith("geração interrompida"))
            << preview.L_Status->text().toStdString();

        key(Qt::Key_Escape);
        EXPECT_FALSE(preview.isVisible());
    });
    // Closing the window afterwards must not count as another cancellation.
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A failure in the middle of a run has to undo the executed state that page 1 had already set, or
// entering the box again would not start a new run.
TEST_F(PreviewTest, AnErrorAfterPageOneIsReportedAndTheNextEntryRunsAgain) {
    int details = 0;
    bool fail = true;
    listing.report().detail().setBeforePrint([&](report::Band&) {
        // At fewer than 60 rows a page, the 150th row is on page 3 or later, so page 1 is already
        // shown when the exception comes. Once the flag is cleared the counter no longer runs and
        // the second run goes through.
        if (fail && ++details == 150)
            throw std::runtime_error("conexão perdida");
    });
    preview.ppViewer1->setLayoutAhead(false);
    runPreview([&] {
        ASSERT_TRUE(preview.executed());
        // Going past the end forces the remaining pages to be laid out, and the failing row with
        // them.
        typeInPageBox("99");
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first(), "conexão perdida");
        EXPECT_FALSE(preview.executed());
        EXPECT_FALSE(viewer().isGenerating());

        fail = false;
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(preview.executed());
        // The second run starts from the beginning instead of going on from the failed row, and so
        // counts as a generation of its own.
        EXPECT_EQ(generations, 2);
        EXPECT_GT(viewer().pageCount(), 4);
        EXPECT_EQ(shownInBox(), 1);
    });
    EXPECT_EQ(errors.size(), 1);
}

TEST(PreviewHook, ReportWindowsGetThePreviewThroughTheHook) {
    registerPreviewWindow();
    // The factory is shared by the whole process. The guard clears it even when an ASSERT leaves
    // the test early, so later tests do not find it set.
    const auto unregister = qScopeGuard([] { setPreviewWindowFactory({}); });
    ASSERT_TRUE(previewWindowFactory());
    ListingReport listing;
    QWidget owner;
    // Declared after the owner and so destroyed before it. In the other order the owner would
    // delete its child and the pointer would delete it again.
    std::unique_ptr<PreviewWindow> window = previewWindowFactory()(&owner);
    ASSERT_TRUE(window);

    int shownPage = 0;
    QString caption;
    QTimer::singleShot(0, [&] {
        // The factory returns just the PreviewWindow interface, so the concrete window is looked
        // up as the active modal widget in order to reach its controls.
        auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
        if (!preview) {
            ADD_FAILURE() << "no preview window is up";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
        QCoreApplication::processEvents();
        caption = preview->windowTitle();
        shownPage = int(preview->NumEdit1->value());
        EXPECT_EQ(preview->parentWidget(), &owner);
        EXPECT_GT(preview->ppViewer1->pageCount(), 1);
        preview->close();
    });
    window->Execute(listing.report());
    EXPECT_EQ(caption, "Visualização");
    EXPECT_EQ(shownPage, 1);
    window.reset(); // the owner is still there: the handle destroys the window
    EXPECT_TRUE(owner.findChildren<TF_Preview*>().isEmpty());
}

} // namespace

namespace {

// The tools of the preview beyond its classic tool bar.
class PreviewToolsTest : public PreviewTest {
protected:
    preview::PreviewTools& tools() { return *preview.tools(); }
    preview::FindBar& findBar() { return *tools().findBar(); }
    QString findCount() { return tools().findStatus()->text(); }

    // Clearing first makes each search replace the one before.
    void find(const QString& text) {
        // As typed; the test library's key clicks take only ASCII.
        findBar().queryEdit()->clear();
        findBar().queryEdit()->insert(text);
    }

    // The 0-based page on which the listing prints the row's description.
    int pageOfRow(int row) {
        const QString text = QStringLiteral("Lançamento %1 da conta corrente").arg(row);
        for (const auto& [page, item] :
             viewer().pages()->findItems(QStringLiteral("txtDescricao"))) {
            if (item->text == text)
                return page;
        }
        return -1;
    }

    // One notch is 120 in Qt's angle units; positive notches turn the wheel away from the user,
    // which zooms in with Ctrl held, and negative ones scroll down. The event is sent directly, so
    // it has been handled when this returns.
    void wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* on = viewer().viewport();
        const QPointF at = on->rect().center();
        QWheelEvent event(at, on->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(on, &event);
    }

    // Saves a picture of the window when asked for (KAVRO_PREVIEW_SHOTS names a folder).
    void screenshot(const QString& name) {
        const QString folder = qEnvironmentVariable("KAVRO_PREVIEW_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        preview.grab().save(QDir(folder).filePath(name));
    }
};

TEST_F(PreviewToolsTest, CtrlFFindsTextsAndFiguresOnEveryPageIgnoringCaseAndAccents) {
    struct FindCase {
        const char* query;
        int row; // whose page the single occurrence is on
    };
    // Each query must match exactly once in the whole report. Row 35 is a multiple of 7, so its
    // 1303.75 is printed as (1.303,75), and it has to be found with or without the parentheses and
    // the thousands separator. Row 300 prints 11.175,00 and is found even without its decimals.
    const FindCase cases[] = {
        {"Lançamento 250 da", 250},
        {"LANCAMENTO 250 DA", 250},
        {"lançamento 123 DA CONTA", 123},
        {"(1.303,75)", 35}, // as printed
        {"1303,75", 35},    // as typed
        {"11.175,00", 300},
        {"11175", 300},
    };
    runPreview([&] {
        EXPECT_FALSE(findBar().isVisible());
        key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(findBar().isVisible());
        EXPECT_TRUE(findBar().queryEdit()->hasFocus());
        // Under the tool bar, above the pages.
        EXPECT_EQ(findBar().mapTo(&preview, QPoint(0, 0)).y(),
                  preview.ToolBar1->mapTo(&preview, QPoint(0, preview.ToolBar1->height())).y());
        EXPECT_LT(findBar().mapTo(&preview, QPoint(0, 0)).y(),
                  viewer().mapTo(&preview, QPoint(0, 0)).y());
        for (const FindCase& c : cases) {
            find(QString::fromUtf8(c.query));
            EXPECT_EQ(findCount(), "1 de 1") << c.query;
            EXPECT_EQ(viewer().absolutePageNo(), pageOfRow(c.row) + 1) << c.query;
            EXPECT_EQ(shownInBox(), viewer().absolutePageNo()) << c.query;
            // The mark carries a page counted from 0, unlike the page number compared above.
            ASSERT_EQ(viewer().marks().size(), 1u) << c.query;
            EXPECT_EQ(viewer().marks()[0].page, pageOfRow(c.row)) << c.query;
        }
        // A search without a match must also remove the mark left by the last successful one.
        find("não existe no relatório");
        EXPECT_EQ(findCount(), "Nenhuma ocorrência");
        EXPECT_TRUE(viewer().marks().empty());
        EXPECT_EQ(generations, 1);
    });
}

// Every row's description holds the phrase once, so occurrence n is in row n. This lets the test
// work out the expected page from the number of the match.
TEST_F(PreviewToolsTest, EnterAndShiftEnterStepThroughEveryMatchWrappingAround) {
    runPreview([&] {
        key(Qt::Key_F, Qt::ControlModifier);
        find("conta corrente");
        ASSERT_EQ(findCount(), "1 de 300");
        EXPECT_EQ(viewer().marks().size(), 300u);
        screenshot("preview-find.png");

        struct Step {
            Qt::KeyboardModifiers modifiers;
            int expected; // 1-based occurrence
        };
        // Starting at match 1, Shift+Enter wraps back to 300, Enter wraps forward to 1 and goes on
        // to 2, and three steps back end at 299. The button clicks below continue from there.
        const Step steps[] = {{Qt::ShiftModifier, 300}, {Qt::NoModifier, 1},
                              {Qt::NoModifier, 2},      {Qt::ShiftModifier, 1},
                              {Qt::ShiftModifier, 300}, {Qt::ShiftModifier, 299}};
        for (const Step& step : steps) {
            QTest::keyClick(findBar().queryEdit(), Qt::Key_Return, step.modifiers);
            EXPECT_EQ(findCount(), QString("%1 de 300").arg(step.expected));
            EXPECT_EQ(findBar().currentMatch(), step.expected - 1);
            // The page of that row is shown, with its mark current.
            EXPECT_EQ(viewer().absolutePageNo(), pageOfRow(step.expected) + 1);
            EXPECT_TRUE(findBar().queryEdit()->hasFocus());
        }
        // The buttons do the same.
        QTest::mouseClick(findBar().nextButton(), Qt::LeftButton);
        EXPECT_EQ(findCount(), "300 de 300");
        QTest::mouseClick(findBar().nextButton(), Qt::LeftButton);
        EXPECT_EQ(findCount(), "1 de 300");
        QTest::mouseClick(findBar().priorButton(), Qt::LeftButton);
        EXPECT_EQ(findCount(), "300 de 300");
    });
}

// Closing the bar clears the marks and the count as well as hiding it, and returns the focus to
// the page box. Without that focus the second Esc would not be a fair test of closing the window.
TEST_F(PreviewToolsTest, EscClosesTheFindBarFirstThenTheWindow) {
    runPreview([&] {
        key(Qt::Key_F, Qt::ControlModifier);
        find("conta");
        ASSERT_FALSE(viewer().marks().empty());
        key(Qt::Key_Escape);
        EXPECT_TRUE(preview.isVisible());
        EXPECT_FALSE(findBar().isVisible());
        EXPECT_TRUE(viewer().marks().empty());
        EXPECT_TRUE(findCount().isEmpty());
        EXPECT_TRUE(pageBox().hasFocus()); // the keys steer the viewer again
        key(Qt::Key_Escape);
        EXPECT_FALSE(preview.isVisible());
    });
}

TEST_F(PreviewToolsTest, SidePanelShowsEveryPageAndAClickGoesThere) {
    runPreview([&] {
        EXPECT_FALSE(tools().sidePanel()->isVisible());
        key(Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(tools().sidePanel()->isVisible());
        EXPECT_TRUE(tools().B_Painel->isChecked());
        QListWidget& pictures = *tools().sidePanel()->thumbnails();
        ASSERT_EQ(pictures.count(), viewer().pageCount());
        EXPECT_EQ(pictures.item(2)->text(), "Página 3");
        // The pictures are drawn while the window waits for the user.
        kavro::test::pumpEvents(50);
        screenshot("preview-side-panel.png");

        // The click is aimed at a point in the viewport, so the item has to be scrolled into view
        // first. Item 3 is page 4.
        pictures.scrollToItem(pictures.item(3));
        QTest::mouseClick(pictures.viewport(), Qt::LeftButton, Qt::NoModifier,
                          pictures.visualItemRect(pictures.item(3)).center());
        EXPECT_EQ(viewer().absolutePageNo(), 4);
        EXPECT_EQ(shownInBox(), 4);
        // The panel follows the viewer.
        viewer().gotoPage(2);
        EXPECT_EQ(pictures.currentRow(), 1);

        QTest::mouseClick(tools().B_Painel, Qt::LeftButton);
        EXPECT_FALSE(tools().sidePanel()->isVisible());
    });
}

// Jumps are retraced with Alt+Left and Alt+Right (or the tool bar's buttons): each returns to
// the page and the place within it that the jump left.
TEST_F(PreviewToolsTest, BackAndForwardRetraceTheJumps) {
    runPreview([&] {
        EXPECT_FALSE(tools().B_Voltar->isEnabled());
        EXPECT_FALSE(tools().B_Avancar->isEnabled());
        // Paging is not a jump; a page chosen by number, a found text and a picture click are.
        viewer().nextPage();
        viewer().verticalBar().setPosition(viewer().verticalBar().position() + 40);
        const int scrolled = viewer().verticalBar().position();
        // The first jump, from the scrolled place on page 2. The search below makes the second,
        // from page 5, so two places can be returned to.
        viewer().gotoPage(5);
        key(Qt::Key_F, Qt::ControlModifier);
        find("Lançamento 250 da");
        const int found = pageOfRow(250) + 1;
        ASSERT_EQ(viewer().absolutePageNo(), found);
        EXPECT_TRUE(tools().B_Voltar->isEnabled());

        struct Step {
            const char* what;
            std::function<void()> act;
            int page;
            bool back;
            bool forward;
        };
        // The key is copied into the inner lambda because it is a parameter of the outer one and
        // is gone by the time the step runs.
        const auto alt = [&](Qt::Key k) { return [&, k] { key(k, Qt::AltModifier); }; };
        // The steps run in order on one history of page 2, page 5 and the found page: back to 5,
        // back to 2, a press with nothing left, then forward to 5 and to the found page, and back
        // to 5. The flags say whether each direction still has somewhere to go.
        const Step steps[] = {
            {"Alt+Left to the page chosen by number", alt(Qt::Key_Left), 5, true, true},
            {"Alt+Left to where the first jump started", alt(Qt::Key_Left), 2, false, true},
            {"Alt+Left with nothing left stays", alt(Qt::Key_Left), 2, false, true},
            {"Alt+Right to page 5 again", alt(Qt::Key_Right), 5, true, true},
            {"the forward button to the found text",
             [&] { QTest::mouseClick(tools().B_Avancar, Qt::LeftButton); }, found, true, false},
            {"the back button", [&] { QTest::mouseClick(tools().B_Voltar, Qt::LeftButton); }, 5,
             true, true},
        };
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(viewer().absolutePageNo(), step.page) << step.what;
            EXPECT_EQ(shownInBox(), step.page) << step.what;
            EXPECT_EQ(tools().B_Voltar->isEnabled(), step.back) << step.what;
            EXPECT_EQ(tools().B_Avancar->isEnabled(), step.forward) << step.what;
            // The Voltar1 action has to be enabled and disabled together with the button.
            EXPECT_EQ(tools().Voltar1->isEnabled(), step.back) << step.what;
        }
        // Back to the start: the place within page 2 is the one scrolled to.
        key(Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(viewer().absolutePageNo(), 2);
        EXPECT_EQ(viewer().verticalBar().position(), scrolled);
        // A new jump drops the way forward.
        viewer().gotoPage(7);
        EXPECT_FALSE(tools().B_Avancar->isEnabled());
        EXPECT_TRUE(tools().B_Voltar->isEnabled());
    });
}

// Opens the window itself rather than through the fixture, because it needs the grouped listing.
// Results are gathered in the script and compared after Execute returns, where a failed ASSERT
// ends the whole test.
TEST(PreviewOutline, TheOutlineListsTheSectionsAndTakesYouToTheirPage) {
    ListingReport listing(300, true);
    TF_Preview preview;
    QStringList sections;
    std::vector<int> pagesReached;
    std::vector<int> firstRowsThere;
    QTimer::singleShot(0, &preview, [&] {
        if (!QTest::qWaitForWindowActive(&preview)) {
            ADD_FAILURE() << "the preview window never became active";
            preview.close();
            return;
        }
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        preview::SidePanel& panel = *preview.tools()->sidePanel();
        // Tab 1 of the panel holds the outline.
        panel.setCurrentIndex(1);
        QTreeWidget& tree = *panel.outline();
        // The outline shows a section once its page is laid out: the sections of pages still
        // arriving come with them.
        const int beforeTheEnd = tree.topLevelItemCount();
        const int pageCount = preview.ppViewer1->pageCount(); // waits for the last page
        EXPECT_EQ(pageCount, preview.ppViewer1->pages()->pageCount());
        EXPECT_GE(tree.topLevelItemCount(), beforeTheEnd);
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            sections << tree.topLevelItem(i)->text(0);
        const auto pages = preview.ppViewer1->pages();
        // From the last section to the first, so every click has to move the viewer.
        for (int i = tree.topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* item = tree.topLevelItem(i);
            tree.scrollToItem(item);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree.visualItemRect(item).center());
            const int page = preview.ppViewer1->absolutePageNo() - 1;
            pagesReached.push_back(page);
            const QStringList texts = pages->pageTexts(page);
            // Turns the number of clicks so far into a block counted from 0: after the first click
            // it is 5 - 1 = 4, the last block, whose first row is 4 * 60 + 1 = 241. That row has
            // to be on the page reached.
            const int block = tree.topLevelItemCount() - int(pagesReached.size());
            firstRowsThere.push_back(
                texts.contains(QStringLiteral("Lançamento %1 da conta corrente")
                                   .arg(block * ListingReport::kBlockRows + 1))
                    ? 1
                    : 0);
            EXPECT_EQ(int(preview.NumEdit1->value()), page + 1);
        }
        if (const QString folder = qEnvironmentVariable("KAVRO_PREVIEW_SHOTS"); !folder.isEmpty())
            preview.grab().save(QDir(folder).filePath("preview-outline.png"));
        preview.close();
    });
    preview.Execute(listing.report());
    ASSERT_EQ(sections, QStringList({"Bloco 1", "Bloco 2", "Bloco 3", "Bloco 4", "Bloco 5"}));
    ASSERT_EQ(pagesReached.size(), 5u);
    // Each block starts a page of its own, later than the block before.
    for (size_t i = 1; i < pagesReached.size(); ++i)
        EXPECT_LT(pagesReached[i], pagesReached[i - 1]);
    // The pages were gathered from the last section to the first, so the final entry belongs to
    // block 1, on the first page.
    EXPECT_EQ(pagesReached.back(), 0);
    EXPECT_EQ(firstRowsThere, std::vector<int>(5, 1));
}

TEST_F(PreviewToolsTest, CtrlWheelAndCtrlPlusMinusZoomInStepsAndTheListFollows) {
    runPreview([&] {
        preview.AdrockComboBox1->setCurrentText("100%");
        ASSERT_TRUE(pageBox().hasFocus());
        const int page = viewer().absolutePageNo();
        struct Step {
            std::function<void()> act;
            int percent;
            const char* listText;
        };
        // The stops met here are 75, 100, 125 and 150. Three notches back from 150 pass 125 and
        // 100 and end at 75. The list has no item for 125%, so it shows an empty text there; at
        // the other stops it selects the matching item.
        const Step steps[] = {
            {[&] { wheel(1, Qt::ControlModifier); }, 125, ""},
            {[&] { wheel(1, Qt::ControlModifier); }, 150, "150%"},
            {[&] { wheel(-3, Qt::ControlModifier); }, 75, "75%"},
            {[&] { key(Qt::Key_Plus, Qt::ControlModifier); }, 100, "100%"},
            {[&] { key(Qt::Key_Minus, Qt::ControlModifier); }, 75, "75%"},
            {[&] { QTest::mouseClick(tools().B_ZoomMais, Qt::LeftButton); }, 100, "100%"},
            {[&] { QTest::mouseClick(tools().B_ZoomMenos, Qt::LeftButton); }, 75, "75%"},
        };
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(viewer().zoomPercentage(), step.percent);
            EXPECT_EQ(preview.AdrockComboBox1->currentText(), step.listText);
            EXPECT_EQ(viewer().absolutePageNo(), page);
            EXPECT_TRUE(pageBox().hasFocus());
        }
        EXPECT_EQ(generations, 1);
    });
}

TEST_F(PreviewToolsTest, TheWheelScrollsPastTheEndOfAPageAndThePageBoxFollows) {
    runPreview([&] {
        preview.AdrockComboBox1->setCurrentText("100%");
        const report::ViewerScrollBar bar = viewer().verticalBar();
        // Starts at the bottom of page 1, so that further turns have to carry the view into page
        // 2.
        bar.setPosition(bar.range() - viewer().clientHeight());
        ASSERT_EQ(viewer().absolutePageNo(), 1);
        int notches = 0;
        // How many notches the turn of the page takes is left open. The limit of 100 makes the
        // test fail instead of looping forever if the page never changes.
        while (viewer().absolutePageNo() == 1 && notches++ < 100)
            wheel(-1);
        EXPECT_EQ(viewer().absolutePageNo(), 2);
        EXPECT_EQ(shownInBox(), 2);
        EXPECT_EQ(preview.L_Status->text(), QString("Página 2 de %1").arg(viewer().pageCount()));
        // The keys work on from the page the wheel reached.
        key(Qt::Key_Home);
        EXPECT_EQ(bar.position(), 0);
        EXPECT_EQ(viewer().absolutePageNo(), 2);
        key(Qt::Key_PageUp);
        EXPECT_EQ(viewer().absolutePageNo(), 1);
        // Page Up from the top of page 2 lands at the bottom of page 1, the same rule that the
        // steering cases check.
        EXPECT_EQ(bar.position(), bar.range() - viewer().clientHeight());
    });
}

TEST_F(PreviewToolsTest, TwoPagesButtonShowsPagesSideBySide) {
    runPreview([&] {
        // Set beforehand to show that switching to two pages replaces this zoom with one that fits
        // both.
        viewer().setZoomPercentage(100); // a zoom made for one page
        QTest::mouseClick(tools().B_DuasPaginas, Qt::LeftButton);
        EXPECT_TRUE(viewer().twoPages());
        EXPECT_EQ(viewer().pageRect(0).top(), viewer().pageRect(1).top());
        // Both pages fit: the right one ends inside the view.
        EXPECT_EQ(viewer().zoomSetting(), report::ZoomSetting::WholePage);
        EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Página Inteira");
        EXPECT_LE(viewer().pageRect(1).right(), viewer().viewport()->width());
        if (const QString shots = qEnvironmentVariable("KAVRO_SHOTS_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            preview.grab().save(shots + QStringLiteral("/preview-two-pages.png"));
        }
        // With two pages side by side the next button moves by a pair, from page 1 to page 3.
        QTest::mouseClick(preview.SpeedButton5, Qt::LeftButton);
        EXPECT_EQ(shownInBox(), 3);
        QTest::mouseClick(tools().B_DuasPaginas, Qt::LeftButton);
        EXPECT_FALSE(viewer().twoPages());
    });
}

// Saves twice from one dialog: first as PDF, which succeeds, then as a spreadsheet, which is
// refused with a message because this report has no query rows. Both the start of generation and
// the report's own hook are counted, so a second run would show in either number.
TEST_F(PreviewToolsTest, ExportWritesThePdfOfThePagesShownWithoutRunningTheReportAgain) {
    kavro::test::TempDir dir;
    const QString target = dir.filePath("relatorio");
    int runs = 0;
    listing.report().setBeforePrint([&](report::Report&) { ++runs; });
    int pages = 0;
    kavro::test::MessageBoxAnswers answers{{kavro::test::kOk, kavro::test::kOk}};
    int saves = 0;
    bool clicking = false;
    QString dialogCaption;
    QString preselected;
    // Called again and again while a dialog is up, so it does one step per call and keeps its
    // progress in the counter: PDF, spreadsheet, close.
    answers.onOtherModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TF_RelatorioExportar*>(modal);
        if (!dialog)
            return;
        dialogCaption = dialog->windowTitle();
        // Clicked from the event loop, not from this timer's slot, which the message boxes
        // that the click raises need to be answered by.
        const auto save = [&clicking, dialog] {
            // Set before the click is queued, so that a call arriving in between does not queue
            // another one. It is cleared when the click returns, after the save's message box has
            // been answered.
            clicking = true;
            QTimer::singleShot(0, dialog->B_Localiza, [&clicking, dialog] {
                dialog->B_Localiza->click();
                clicking = false;
            });
        };
        if (clicking)
            return; // the save before is still under way
        if (saves == 0) {
            // This report's rows come from no query: the dialog starts on PDF.
            preselected = dialog->cxComboFormaExportar->currentText();
            // Given without an extension; the PDF is expected at this path with .pdf added.
            dialog->caminho->setText(target);
            save();
        } else if (saves == 1) {
            dialog->cxComboFormaExportar->setCurrentIndex(0); // the spreadsheet
            save();
        } else {
            dialog->close();
        }
        ++saves;
    });
    runPreview([&] {
        pages = viewer().pageCount();
        key(Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(preview.isVisible());
    });
    EXPECT_EQ(dialogCaption, "Exportar");
    EXPECT_EQ(preselected, "PDF");
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[0].text, "Relatório exportado com sucesso");
    // The message for the refused spreadsheet mentions PDF.
    EXPECT_TRUE(answers.shown()[1].text.contains("PDF"));
    QFile file(target + ".pdf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    EXPECT_EQ(int(content.count(pageObject)), pages);
    EXPECT_FALSE(QFile::exists(target)); // no spreadsheet without rows to put in it
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
