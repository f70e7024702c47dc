#include "TempDir.h"
#include "app/Application.h"
#include "forms/NumEdit.h"
#include "forms/PreviewWindow.h"
#include "forms/U_Preview.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/TextElements.h"
#include "report/Viewer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace {

using report::ZoomSetting;

// A plain listing of a few hundred rows: several portrait pages with a header and "page n of N".
class ListingReport {
public:
    explicit ListingReport(int rows = 300)
        : rows_(QStringLiteral("Linhas"),
                {QStringLiteral("NUMERO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")}) {
        for (int i = 1; i <= rows; ++i) {
            rows_.appendRecord({i, QStringLiteral("Lançamento %1 da conta corrente").arg(i),
                                (i % 7 == 0 ? -1.0 : 1.0) * (i * 37.25)});
        }
        build();
    }

    report::Report& report() { return report_; }

private:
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
        value.setDisplayFormat(QStringLiteral("#,0.00;(#,0.00)"));
        value.setAlignment(Qt::AlignRight);

        report::Band& footer = report_.pageFooter();
        footer.setHeight(6);
        auto& pageNo = footer.add<report::SystemVariable>(QStringLiteral("svPagina"));
        pageNo.setGeometry(width - 40, 1, 40, 4);
        pageNo.setValue(report::SystemValue::PageNofN);
        pageNo.setAlignment(Qt::AlignRight);
    }

    report::MemoryPipeline rows_;
    report::Report report_;
};

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&listing.report(), &report::Report::generationStarted,
                         [this] { ++generations; });
        app::Application::instance().setExceptionHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override { app::Application::instance().setExceptionHandler({}); }

    // Runs `script` inside the modal preview once its window is active; closes the window after
    // the script unless the script did.
    void runPreview(const std::function<void()>& script) {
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
        EXPECT_TRUE(ran);
    }

    report::Viewer& viewer() { return *preview.ppViewer1; }
    TNumEdit& pageBox() { return *preview.NumEdit1; }
    int shownInBox() { return int(pageBox().value()); }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }

    void typeInPageBox(const QString& text) {
        pageBox().selectAll();
        QTest::keyClicks(&pageBox(), text);
        key(Qt::Key_Return);
    }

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

        if (const QByteArray shot = qgetenv("KAVRO_PREVIEW_SCREENSHOT"); !shot.isEmpty())
            preview.grab().save(QString::fromLocal8Bit(shot));
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The report stays the caller's: the viewer lets it go when the window closes.
    EXPECT_EQ(viewer().report(), nullptr);
}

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

struct SteeringCase {
    const char* name;
    int startPage; // 0: the last page
    At start;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expectedPage; // 0: the last page
    At expected;
    int incrementsFromMiddle; // when `expected` is Middle
    bool horizontal = false;
};

std::ostream& operator<<(std::ostream& out, const SteeringCase& c) {
    return out << c.name;
}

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

TEST_P(PreviewSteeringTest, PageBoxKeysSteerTheViewer) {
    const SteeringCase& c = GetParam();
    runPreview([&] {
        // Large enough to scroll both ways, with room either side of the middle.
        preview.AdrockComboBox1->setCurrentText("150%");
        ASSERT_TRUE(pageBox().hasFocus());
        const int last = viewer().pageCount();
        const report::ViewerScrollBar bar =
            c.horizontal ? viewer().horizontalBar() : viewer().verticalBar();
        const int client = c.horizontal ? viewer().clientWidth() : viewer().clientHeight();
        const auto bottom = [&] { return bar.range() - client; };
        const int middle = 200;
        ASSERT_GT(bottom(), middle + 10 * bar.increment());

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
            EXPECT_EQ(bar.position(), middle + c.incrementsFromMiddle * bar.increment());
            break;
        case At::Any:
            break;
        }
        EXPECT_TRUE(pageBox().hasFocus());
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, PreviewSteeringTest, ::testing::ValuesIn(steeringCases),
                         [](const auto& param) { return std::string(param.param.name); });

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
            key(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(preview.AdrockComboBox1->hasFocus()) << c.item;
            preview.AdrockComboBox1->setCurrentText(QString::fromUtf8(c.item));
            EXPECT_EQ(viewer().zoomSetting(), c.setting) << c.item;
            if (c.percent != 0) {
                EXPECT_EQ(viewer().zoomPercentage(), c.percent) << c.item;
            }
            EXPECT_TRUE(pageBox().hasFocus()) << c.item;
        }
        EXPECT_EQ(generations, 1);
    });
}

TEST_F(PreviewTest, TamanhoNormalIsTheSameZoomAs100Percent) {
    runPreview([&] {
        preview.AdrockComboBox1->setCurrentText("Tamanho Normal");
        const int percent = viewer().zoomPercentage();
        const int height = viewer().verticalBar().range();
        const int width = viewer().horizontalBar().range();
        preview.AdrockComboBox1->setCurrentText("50%");
        ASSERT_NE(viewer().verticalBar().range(), height);
        preview.AdrockComboBox1->setCurrentText("100%");
        EXPECT_EQ(viewer().zoomPercentage(), percent);
        EXPECT_EQ(viewer().verticalBar().range(), height);
        EXPECT_EQ(viewer().horizontalBar().range(), width);
    });
}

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
    QPrinter& printer = listing.report().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    listing.report().setShowPrintDialog(false);
    listing.report().setShowCancelDialog(false);
    int pages = 0;
    runPreview([&] {
        pages = viewer().pageCount();
        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(preview.isVisible());
    });
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    EXPECT_EQ(int(content.count(pageObject)), pages);
    EXPECT_EQ(generations, 1); // printed from the preview's pages, not run again
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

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
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(preview.executed());
        EXPECT_GT(viewer().pageCount(), 4);
        EXPECT_EQ(shownInBox(), 1);
    });
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(PreviewTest, PageOneShowsBeforeTheCountIsKnownAndItsFooterGetsTheCountAfterwards) {
    QStringList statuses;
    QObject::connect(preview.ppViewer1, &report::Viewer::statusChanged,
                     [&] { statuses << preview.L_Status->text(); });
    QStringList firstFooter;
    QObject::connect(preview.ppViewer1, &report::Viewer::pageChanged, [&] {
        if (firstFooter.isEmpty() && viewer().absolutePageNo() == 1)
            firstFooter = viewer().pages()->pageTexts(0);
    });
    runPreview([&] {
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
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PreviewTest, AnErrorAfterPageOneIsReportedAndTheNextEntryRunsAgain) {
    int details = 0;
    bool fail = true;
    listing.report().detail().setBeforePrint([&](report::Band&) {
        if (fail && ++details == 150)
            throw std::runtime_error("conexão perdida");
    });
    preview.ppViewer1->setLayoutAhead(false);
    runPreview([&] {
        ASSERT_TRUE(preview.executed());
        typeInPageBox("99");
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first(), "conexão perdida");
        EXPECT_FALSE(preview.executed());
        EXPECT_FALSE(viewer().isGenerating());

        fail = false;
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(preview.executed());
        EXPECT_EQ(generations, 2);
        EXPECT_GT(viewer().pageCount(), 4);
        EXPECT_EQ(shownInBox(), 1);
    });
    EXPECT_EQ(errors.size(), 1);
}

TEST(PreviewHook, ReportWindowsGetThePreviewThroughTheHook) {
    registerPreviewWindow();
    const auto unregister = qScopeGuard([] { setPreviewWindowFactory({}); });
    ASSERT_TRUE(previewWindowFactory());
    ListingReport listing;
    QWidget owner;
    std::unique_ptr<PreviewWindow> window = previewWindowFactory()(&owner);
    ASSERT_TRUE(window);

    int shownPage = 0;
    QString caption;
    QTimer::singleShot(0, [&] {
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
