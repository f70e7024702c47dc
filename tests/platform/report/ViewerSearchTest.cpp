/*
 * Tests text search over generated pages, the report outline, and how the viewer zooms, scrolls
 * and pages. They share one report of 240 numbered rows, whose texts and figures are predictable
 * enough to derive the expected counts. Search and outline tests work on the generated page set,
 * while viewer tests send wheel events to a shown widget and read back its state. Page indices in
 * matches, outline entries and page rectangles start at 0, but the viewer's current page number
 * starts at 1.
 */
#include "reportview/ViewerSearch.h"

#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/TextElements.h"
#include "reportview/Viewer.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <ostream>

namespace report {
namespace {

// Three months of movements of two accounts, each month on a new page and long enough to
// continue on a second one: texts with accents, figures with thousands, headers reprinted.
class MovementsReport {
public:
    // Both groups and the expected counts derive from these: 3 * 2 * 40 = 240 rows. A month has 80
    // rows of 5 mm, or 400 mm, so it cannot fit on one 297 mm page.
    static constexpr int kMonths = 3;
    static constexpr int kAccounts = 2;
    static constexpr int kRowsPerAccount = 40;

    MovementsReport()
        : rows_(QStringLiteral("Movimentos"),
                {QStringLiteral("MES"), QStringLiteral("CONTA"), QStringLiteral("DESCRICAO"),
                 QStringLiteral("VALOR")}) {
        // Numbers the rows across months and accounts, so each description occurs once. Row 150
        // belongs to month 2, account 2, which puts it past the first page.
        int n = 0;
        for (int m = 1; m <= kMonths; ++m) {
            for (int a = 1; a <= kAccounts; ++a) {
                for (int i = 0; i < kRowsPerAccount; ++i) {
                    ++n;
                    rows_.appendRecord({QStringLiteral("Mês %1").arg(m),
                                        QStringLiteral("Conta %1").arg(a),
                                        QStringLiteral("Ação número %1.").arg(n), valueOf(n)});
                }
            }
        }
        build();
    }

    // Row 150 carries a figure with a thousands group; every other is below a thousand.
    static double valueOf(int n) { return n == 150 ? 98765.43 : n * 1.5; }

    Report& report() { return report_; }
    Group& months() { return *months_; }
    Group& accounts() { return *accounts_; }

private:
    void build() {
        report_.setPaperSize(QSizeF(210, 297));
        report_.setPipeline(&rows_);
        report::Band& header = report_.pageHeader();
        header.setHeight(10);
        auto& title = header.add<Label>(QStringLiteral("lblTitulo"));
        title.setGeometry(0, 2, 120, 6);
        title.setText(QStringLiteral("Relatório de Movimentos"));

        // The references returned for the groups are kept as pointers so that tests can add
        // outline texts before generating. They point into the report and must not be used after
        // it.
        months_ = &report_.addGroup(QStringLiteral("grpMes"), QStringLiteral("MES"));
        months_->setNewPage(true);
        months_->header().setHeight(8);
        auto& month = months_->header().add<DataText>(QStringLiteral("txtMes"));
        // The text starts 1 mm below the top of its header, as the account text does. The outline
        // test relies on that distance.
        month.setGeometry(0, 1, 80, 6);
        month.setField(QStringLiteral("MES"));

        accounts_ = &report_.addGroup(QStringLiteral("grpConta"), QStringLiteral("CONTA"));
        accounts_->header().setHeight(6);
        auto& account = accounts_->header().add<DataText>(QStringLiteral("txtConta"));
        account.setGeometry(5, 1, 80, 4);
        account.setField(QStringLiteral("CONTA"));

        report_.detail().setHeight(5);
        auto& text = report_.detail().add<DataText>(QStringLiteral("txtDescricao"));
        text.setGeometry(10, 0.5, 100, 4);
        text.setField(QStringLiteral("DESCRICAO"));
        auto& value = report_.detail().add<DataText>(QStringLiteral("txtValor"));
        value.setGeometry(140, 0.5, 40, 4);
        value.setField(QStringLiteral("VALOR"));
        value.setDisplayFormat(QStringLiteral("#,0.00;(#,0.00)"));
        value.setAlignment(Qt::AlignRight);
    }

    MemoryPipeline rows_;
    Report report_;
    Group* months_ = nullptr;
    Group* accounts_ = nullptr;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. A negative expected count stands for one match per page, because the page count is
// known only after generating.
struct FindCase {
    const char* name;
    const char* query;
    int expected;
};

// Lets a failing test show the case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const FindCase& c) {
    return out << c.name;
}

// Accents and case are ignored on both sides, and a figure is found with or without its thousands
// separator. A query of spaces finds nothing, although the printed texts contain spaces.
const FindCase findCases[] = {
    {"Exact", "Ação número 150.", 1},
    {"CaseAndAccentsIgnored", "ACAO NUMERO 150.", 1},
    {"AccentsInTheQueryIgnored", "áção nÚmero 150.", 1},
    {"FigureAsPrinted", "98.765,43", 1},
    {"FigureAsTyped", "98765,43", 1},
    {"PartOfAFigure", "765,43", 1},
    {"EveryRow", "número",
     MovementsReport::kMonths* MovementsReport::kAccounts* MovementsReport::kRowsPerAccount},
    {"EveryPageHeader", "relatorio de movimentos", -1}, // one per page
    {"Absent", "inexistente", 0},
    {"Empty", "   ", 0},
};

class FindInPagesTest : public ::testing::TestWithParam<FindCase> {
protected:
    // The report is generated once for the whole suite, since the queries only read the pages.
    static void SetUpTestSuite() {
        fixture = new MovementsReport;
        pages = fixture->report().generate();
    }
    static void TearDownTestSuite() {
        pages.reset();
        delete fixture;
        fixture = nullptr;
    }
    static MovementsReport* fixture;
    static std::shared_ptr<const PageSet> pages;
};

MovementsReport* FindInPagesTest::fixture = nullptr;
std::shared_ptr<const PageSet> FindInPagesTest::pages;

TEST_P(FindInPagesTest, FindsEveryOccurrenceIgnoringCaseAndAccents) {
    const FindCase& c = GetParam();
    // More pages than months means that at least one month continues, so the search really crosses
    // page breaks and the count of page headers differs from the count of months.
    ASSERT_GT(pages->pageCount(), MovementsReport::kMonths);
    const auto found = findInPages(*pages, QString::fromUtf8(c.query));
    const int expected = c.expected < 0 ? pages->pageCount() : c.expected;
    ASSERT_EQ(int(found.size()), expected);
    for (const SearchMatch& match : found) {
        // A match names its page and the item's index on that page, which leads back to the
        // printed item. The match rectangle must lie within that item's box, with a small
        // tolerance for rounding.
        const PageItem& item = pages->page(match.page).items.at(size_t(match.item));
        EXPECT_TRUE(item.rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(match.rect));
        EXPECT_GT(match.rect.width(), 0.0);
        EXPECT_EQ(item.kind, ItemKind::Text);
    }
    // In reading order: page by page, top to bottom.
    for (size_t i = 1; i < found.size(); ++i) {
        const SearchMatch& a = found[i - 1];
        const SearchMatch& b = found[i];
        // Matches on one row share the same top, so equal values are in order too.
        EXPECT_TRUE(a.page < b.page || (a.page == b.page && a.rect.top() <= b.rect.top()))
            << "match " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Queries, FindInPagesTest, ::testing::ValuesIn(findCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The movements report's pages, searched for texts that occur once.
class FindInPages : public ::testing::Test {
protected:
    // The matches of each query, each asserted to be exactly one.
    void findEachOnce(std::initializer_list<std::pair<QString, SearchMatch*>> queries) {
        for (const auto& [query, match] : queries) {
            const auto found = findInPages(*pages, query);
            ASSERT_EQ(found.size(), 1u) << query.toStdString();
            *match = found[0];
        }
    }

    // Must stay declared before the pages, whose initialiser generates them from it.
    MovementsReport fixture;
    const std::shared_ptr<const PageSet> pages = fixture.report().generate();
};

TEST_F(FindInPages, AFigureInBothFormsIsTheSamePlaceBeyondTheFirstPage) {
    SearchMatch printed, typed, row;
    ASSERT_NO_FATAL_FAILURE(findEachOnce({{QStringLiteral("98.765,43"), &printed},
                                          {QStringLiteral("98765,43"), &typed},
                                          {QStringLiteral("Ação número 150."), &row}}));
    EXPECT_GT(printed.page, 0);
    EXPECT_EQ(printed.page, typed.page);
    EXPECT_EQ(printed.item, typed.item);
    // On the row of its description.
    EXPECT_EQ(printed.page, row.page);
    // Figure and description have the same top and height in the detail band, so equal tops mean
    // the same row.
    EXPECT_DOUBLE_EQ(printed.rect.top(), row.rect.top());
    // A search from a later page leaves out what lies before it.
    EXPECT_TRUE(findInPages(*pages, QStringLiteral("98765,43"), printed.page + 1).empty());
}

TEST_F(FindInPages, TheMatchIsPlacedOnThePrintedCharacters) {
    SearchMatch figure, tail, typedTail;
    ASSERT_NO_FATAL_FAILURE(findEachOnce({{QStringLiteral("98.765,43"), &figure},
                                          {QStringLiteral("765,43"), &tail},
                                          {QStringLiteral("98765,4"), &typedTail}}));
    const PageItem& value = pages->page(figure.page).items.at(size_t(figure.item));
    // Right-aligned: the whole figure ends at the box's right edge, and so does its tail.
    EXPECT_NEAR(figure.rect.right(), value.rect.right(), 0.01);
    EXPECT_NEAR(tail.rect.right(), value.rect.right(), 0.01);
    EXPECT_LT(tail.rect.width(), figure.rect.width());
    EXPECT_LT(figure.rect.width(), value.rect.width());
    // As typed, the same characters from the figure's start, short of its last one.
    EXPECT_NEAR(typedTail.rect.left(), figure.rect.left(), 0.01);
    // The typed query lacks the final 3, so its rectangle must stop before the figure's right
    // edge. This shows that positions in the text without separators are mapped back to the
    // printed characters.
    EXPECT_LT(typedTail.rect.right(), figure.rect.right());

    // Left-aligned: a word inside the text starts right of the box's left edge.
    const auto word = findInPages(*pages, QStringLiteral("numero 150."));
    ASSERT_EQ(word.size(), 1u);
    const PageItem& text = pages->page(word[0].page).items.at(size_t(word[0].item));
    // The words before the match take up space, so a rectangle starting at the box's edge would
    // mean that the offset inside the text was ignored.
    EXPECT_GT(word[0].rect.left(), text.rect.left() + 1.0);
}

TEST(FoldForSearch, DropsCaseAndAccentsOnly) {
    EXPECT_EQ(foldForSearch(QStringLiteral("Relatório AÇÃO Período")),
              QStringLiteral("relatorio acao periodo"));
    // A dot between two digits is dropped whether or not it separates thousands, so 01.02 becomes
    // 0102. A dot that ends a word or sentence stays.
    EXPECT_EQ(withoutDigitGrouping(QStringLiteral("(1.234.567,89) em 01.02")),
              QStringLiteral("(1234567,89) em 0102"));
    EXPECT_EQ(withoutDigitGrouping(QStringLiteral("Fim. 3 itens.")),
              QStringLiteral("Fim. 3 itens."));
}

TEST(ReportOutline, EachFirstHeaderIsASectionAtItsPlaceAndRepeatsAddNone) {
    MovementsReport fixture;
    // The text is read from the current record while the report is generated, so the fixture
    // captured by reference must still exist then.
    fixture.months().setOutline(0, [&] {
        return fixture.report().pipeline()->valueByName(QStringLiteral("MES")).toString();
    });
    fixture.accounts().setOutline(1, [&] {
        return fixture.report().pipeline()->valueByName(QStringLiteral("CONTA")).toString();
    });
    const auto pages = fixture.report().generate();
    const auto& outline = pages->outline();
    // Every month continues on a second page, where its header prints again.
    ASSERT_GT(pages->pageCount(), 2 * MovementsReport::kMonths - 1);
    // Each month gives one entry for itself and one for each of its accounts: 3 * (1 + 2) = 9.
    ASSERT_EQ(int(outline.size()), MovementsReport::kMonths * (1 + MovementsReport::kAccounts));

    int previousPage = -1;
    for (size_t i = 0; i < outline.size(); ++i) {
        const OutlineEntry& entry = outline[i];
        // Entries come in runs of three, a month followed by its two accounts. Index 4 gives month
        // 4 / 3 + 1 = 2 and account 4 % 3 = 1.
        const int month = int(i) / (1 + MovementsReport::kAccounts) + 1;
        const int account = int(i) % (1 + MovementsReport::kAccounts);
        EXPECT_EQ(entry.level, account == 0 ? 0 : 1) << i;
        EXPECT_EQ(entry.text, account == 0 ? QStringLiteral("Mês %1").arg(month)
                                           : QStringLiteral("Conta %1").arg(account))
            << i;
        EXPECT_GE(entry.page, previousPage) << i;
        previousPage = entry.page;
        // The header's own text is on that page, at the section's top.
        const QString element =
            account == 0 ? QStringLiteral("txtMes") : QStringLiteral("txtConta");
        bool there = false;
        for (const auto& [page, item] : pages->findItems(element)) {
            if (page == entry.page && item->text == entry.text &&
                std::abs(item->rect.top() - entry.top - 1.0) < 1e-6)
                there = true;
        }
        EXPECT_TRUE(there) << entry.text.toStdString() << " on page " << entry.page + 1;
    }
    // Each month starts on a page of its own.
    EXPECT_LT(outline[0].page, outline[3].page);
    EXPECT_LT(outline[3].page, outline[6].page);
}

TEST(ReportOutline, GroupsWithoutOutlineTextsGiveNone) {
    MovementsReport fixture;
    EXPECT_TRUE(fixture.report().generate()->outline().empty());
}

// The viewer on a generated report, sized so that a page at 100% is taller than the view.
class ViewerScrollTest : public ::testing::Test {
protected:
    // The widget is sized and shown before the report is set and generated, so zoom and scrolling
    // work with a real viewport.
    ViewerScrollTest() {
        viewer.resize(700, 500);
        viewer.show();
        viewer.setReport(&fixture.report());
        viewer.generate();
    }

    // One notch is 120 units of angle delta, positive away from the user. Several notches travel
    // in a single event, so the viewer has to split the delta itself.
    void wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at = viewer.viewport()->rect().center();
        QWheelEvent event(at, viewer.viewport()->mapToGlobal(at), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(viewer.viewport(), &event);
    }

    // Declared before the viewer, so that it is destroyed after it: the viewer holds a pointer to
    // this report.
    MovementsReport fixture;
    Viewer viewer;
};

struct WheelZoomCase {
    const char* name;
    int startPercent; // 0: page width
    int notches;
    int expectedPercent; // 0: the first step above page width
};

std::ostream& operator<<(std::ostream& out, const WheelZoomCase& c) {
    return out << c.name;
}

// Zooming moves to the next listed step, also from a value between steps: 110 goes up to 125 or
// down to 100. Three notches out from 150 pass 125 and 100 and end at 75, and at 10 and 400 the
// zoom stays put.
const WheelZoomCase wheelZoomCases[] = {
    {"InFrom100", 100, 1, 125},      {"OutFrom100", 100, -1, 75},       {"TwoIn", 100, 2, 150},
    {"InBetweenSteps", 110, 1, 125}, {"OutBetweenSteps", 110, -1, 100}, {"FloorStays", 10, -1, 10},
    {"CeilingStays", 400, 1, 400},   {"ThreeOut", 150, -3, 75},
};

class ViewerWheelZoomTest : public ViewerScrollTest,
                            public ::testing::WithParamInterface<WheelZoomCase> {};

TEST_P(ViewerWheelZoomTest, CtrlWheelZoomsInStepsWithoutScrolling) {
    const WheelZoomCase& c = GetParam();
    viewer.setZoomPercentage(c.startPercent);
    viewer.gotoPage(2);
    // Starting at the top of page 2 makes an unwanted scroll visible, since the wheel could move
    // the view either way from there.
    viewer.verticalBar().setPosition(0);
    int steps = 0;
    QObject::connect(&viewer, &Viewer::zoomStepped, [&] { ++steps; });

    wheel(c.notches, Qt::ControlModifier);

    EXPECT_EQ(viewer.zoomPercentage(), c.expectedPercent);
    EXPECT_EQ(viewer.zoomSetting(), ZoomSetting::Percentage);
    // One signal is expected for each notch, even at the limits where the percentage does not
    // change.
    EXPECT_EQ(steps, std::abs(c.notches));
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.verticalBar().position(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, ViewerWheelZoomTest, ::testing::ValuesIn(wheelZoomCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ViewerScrollTest, CtrlWheelFromAFittedZoomStepsToTheNextPercentage) {
    viewer.setZoomSetting(ZoomSetting::WholePage);
    // The fitted percentage depends on the window, so the test asks only for a larger value and
    // for the fitted setting to be given up.
    const int fitted = viewer.zoomPercentage();
    wheel(1, Qt::ControlModifier);
    EXPECT_GT(viewer.zoomPercentage(), fitted);
    EXPECT_EQ(viewer.zoomSetting(), ZoomSetting::Percentage);
}

TEST_F(ViewerScrollTest, TheWheelScrollsOnPastTheEndOfAPageAndBack) {
    viewer.setZoomPercentage(100);
    ASSERT_GT(viewer.verticalBar().range(), viewer.clientHeight());
    const ViewerScrollBar bar = viewer.verticalBar();
    // This bar measures within the current page, so its range less the visible height is the
    // page's last position. The widget's own scroll bar, read below, covers the run of pages.
    bar.setPosition(bar.range() - viewer.clientHeight()); // the bottom of page 1
    ASSERT_EQ(viewer.absolutePageNo(), 1);

    // Down: the view passes the page's end, shows both pages, and the next becomes current.
    bool bothInView = false;
    int notches = 0;
    int last = viewer.verticalScrollBar()->value();
    // The limit of 100 notches ends the loop if the page never changes, and each notch must move
    // the view forward.
    while (viewer.absolutePageNo() == 1 && notches < 100) {
        wheel(-1);
        ++notches;
        ASSERT_GT(viewer.verticalScrollBar()->value(), last) << "notch " << notches;
        last = viewer.verticalScrollBar()->value();
        const QRect first = viewer.pageRect(0);
        const QRect second = viewer.pageRect(1);
        // True once the first page's lower edge and the second page's upper edge are in the view
        // together, which shows that scrolling does not jump from page to page.
        bothInView = bothInView || (first.bottom() > 0 && second.top() < viewer.clientHeight());
    }
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_TRUE(bothInView);
    EXPECT_EQ(viewer.status(), QString("Página 2 de %1").arg(viewer.pageCount()));

    // Up again, the same way back.
    while (viewer.absolutePageNo() == 2 && notches-- > -100)
        wheel(1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
}

TEST_F(ViewerScrollTest, TwoPagesShowSideBySideAndPageByPairs) {
    viewer.setTwoPages(true);
    const QRect left = viewer.pageRect(0);
    const QRect right = viewer.pageRect(1);
    EXPECT_EQ(left.top(), right.top());
    EXPECT_GT(right.left(), left.right());
    EXPECT_GT(viewer.pageRect(2).top(), left.bottom());

    // Paging moves by a whole pair, from page 1 to page 3 and back.
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    viewer.priorPage();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // Fitted to the width, both pages fit side by side.
    viewer.setZoomSetting(ZoomSetting::PageWidth);
    EXPECT_LE(viewer.pageRect(1).right(), viewer.clientWidth());
    viewer.setTwoPages(false);
    EXPECT_GT(viewer.pageRect(1).top(), viewer.pageRect(0).bottom());
}

TEST_F(ViewerScrollTest, RevealingAPlaceMakesItsPageCurrentAndShowsIt) {
    viewer.setZoomPercentage(150);
    // At this zoom the page is taller than the view, so showing the top of page 3 would not bring
    // 250 mm into sight.
    const QRectF place(140, 250, 40, 4); // near the foot of the page
    viewer.reveal(2, place);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    const QRect page = viewer.pageRect(2);
    // Pixels per millimetre, from the drawn height of a 297 mm page, convert the place to view
    // coordinates.
    const double s = page.height() / 297.0;
    const int top = page.top() + int(place.top() * s);
    EXPECT_GE(top, 0);
    EXPECT_LT(top, viewer.clientHeight());
}

} // namespace
} // namespace report
