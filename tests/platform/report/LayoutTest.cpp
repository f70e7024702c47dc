/*
 * Checks where a report places its bands and what they print, by generating small reports and
 * comparing page numbers, positions in millimetres and texts with values worked out by hand. Most
 * tests use the fixture's report: they fill it through makeData(), add groups, fields or
 * sub-reports, generate, and look the results up by element name. Tests that run a table of cases
 * build a new report for each case instead. Positions are measured from the paper's top, so an
 * expected value is the body top plus the heights printed above it, and page indexes count from 0.
 */
#include "LayoutFixture.h"
#include "report/ReportError.h"
#include "report/TextMeasurer.h"

namespace report::test {
namespace {

// Rows of one group with running numbers: rowsOf("B", 2, 100) gives {"B", 100} and {"B", 101}.
std::vector<std::vector<QVariant>> rowsOf(const QString& group, int count, int start = 0) {
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({group, start + i});
    return rows;
}

// --- groups --------------------------------------------------------------------------------

TEST_F(LayoutFixture, GroupHeaderIsReprintedAtTheTopOfEveryContinuationPage) {
    makeData({"G", "N"}, rowsOf("A", 40));
    Group& group = report.addGroup("grp", "G");
    group.header().setHeight(8);
    addField(group.header(), "hdrG", "G", 0, 1);
    int headerEvents = 0;
    // Counts the reprint as well: one group on two pages raises the event twice.
    group.header().setBeforePrint([&](Band&) { ++headerEvents; });
    report.detail().setHeight(10);
    addField(report.detail(), "txtN", "N", 0, 0);

    const auto pages = generate();

    ASSERT_EQ(pages->pageCount(), 2);
    const auto headers = placed(*pages, "hdrG");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[1].page, 1);
    EXPECT_EQ(headers[1].text, "A");
    EXPECT_DOUBLE_EQ(headers[1].rect.top(), kBodyTop + 1);
    EXPECT_EQ(headerEvents, 2);
    // (257 - 8) / 10 rows fit on page 1; page 2 goes on with the next row under the header.
    const auto rows = placed(*pages, "txtN");
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows[23].page, 0);
    EXPECT_EQ(rows[24].page, 1);
    EXPECT_EQ(rows[24].text, "24");
    // The first row on page 2 starts at 20 + 8 = 28 mm, right under the reprinted header.
    EXPECT_DOUBLE_EQ(rows[24].rect.top(), kBodyTop + 8);
}

TEST_F(LayoutFixture, GroupWithoutReprintLeavesContinuationPagesBare) {
    makeData({"G", "N"}, rowsOf("A", 40));
    Group& group = report.addGroup("grp", "G");
    group.setReprintHeader(false);
    group.header().setHeight(8);
    addField(group.header(), "hdrG", "G", 0, 1);
    report.detail().setHeight(10);
    addField(report.detail(), "txtN", "N", 0, 0);

    const auto pages = generate();

    EXPECT_EQ(placed(*pages, "hdrG").size(), 1u);
    // Page 1 still holds 24 rows (8 + 240 = 248 of 257 mm), so row 24 opens page 2, and with no
    // header above it starts at the very top of the body.
    EXPECT_DOUBLE_EQ(placed(*pages, "txtN")[24].rect.top(), kBodyTop);
}

TEST_F(LayoutFixture, GroupHeaderWithoutRoomForItsFirstDetailGoesToTheNextPage) {
    // Header A (8) and 24 rows of 10 mm end at 268: 9 mm are left above the footer at 277.
    // Header B would fit, header B with its first row would not.
    auto rows = rowsOf("A", 24);
    // B's rows count from 100, which keeps them apart from A's 0 to 23.
    for (auto& r : rowsOf("B", 2, 100))
        rows.push_back(r);
    makeData({"G", "N"}, rows);
    Group& group = report.addGroup("grp", "G");
    group.header().setHeight(8);
    addField(group.header(), "hdrG", "G", 0, 1);
    report.detail().setHeight(10);
    addField(report.detail(), "txtN", "N", 0, 0);

    const auto pages = generate();

    const auto headers = placed(*pages, "hdrG");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[1].text, "B");
    EXPECT_EQ(headers[1].page, 1);
    // A ended on page 1, so its header is not reprinted here: B's header is the first thing on the
    // page.
    EXPECT_DOUBLE_EQ(headers[1].rect.top(), kBodyTop + 1);
}

// One case of the table below: the heights that decide where the page break falls, and the places
// where A's last row and its totals are then expected.
struct FooterCase {
    const char* name;
    int rows;            // of group A, then one row of group B
    double detailHeight; // mm
    double innerFooter;  // mm, closes A's inner group, right after its last row
    double outerFooter;  // mm, closes group A, after the inner total
    int lastRowPage;     // where A's last row prints
    bool lastRowAtTop;   // and whether it starts that page's body
    int outerPage;       // where A's outer total prints
};

// The body runs from 20 to 277 mm. A group's total is kept with the row it closes: when it
// would open a page on its own, that row and the totals placed after it go to the new page.
TEST_F(LayoutFixture, AGroupTotalNeverOpensAPageAlone) {
    // The group headers are 0 mm high, so the rows start at 20 mm. In the second case the last row
    // moves to page 2 and takes 20 to 30 mm, the inner total 30 to 34 and the outer one 34 to 42.
    // In the fourth, the row ends at 270 and the inner total at 274, and the outer total goes to
    // page 2 without them.
    const FooterCase cases[] = {
        // 24 rows end at 260, the totals at 264 and 272.
        {"totals fit below the last row", 24, 10, 4, 8, 0, false, 0},
        // 25 rows end at 270; the inner total fits (274), the outer one (282) does not.
        {"the outer total would open the next page", 25, 10, 4, 8, 1, true, 1},
        // 25 rows end at 270; the inner total (278) does not fit.
        {"the inner total would open the next page", 25, 10, 8, 4, 1, true, 1},
        // One row fills the page from its top: moving it would gain nothing.
        {"a run already at the top stays", 1, 250, 4, 8, 0, true, 1},
    };
    for (const FooterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Groups and fields are added anew in each case, so they need a report of their own rather
        // than the fixture's, where they would pile up.
        Report own;
        own.setPaperSize(QSizeF(210, 297));
        own.setMargins({10, 10, 10, 10});
        own.pageHeader().setHeight(10);
        own.pageFooter().setHeight(10);
        MemoryPipeline pipeline("data", {"G", "S", "N"});
        for (int i = 0; i < c.rows; ++i)
            pipeline.appendRecord({"A", "a", i});
        // This row changes both G and S, so the inner and the outer group of A close at the same
        // point, one total after the other.
        pipeline.appendRecord({"B", "b", 100});
        own.setPipeline(&pipeline);
        Group& outer = own.addGroup("outer", "G");
        outer.header().setHeight(0);
        outer.footer().setHeight(c.outerFooter);
        addField(outer.footer(), "totalG", "G", 0, 0, 40, 3);
        Group& inner = own.addGroup("inner", "S");
        inner.header().setHeight(0);
        inner.footer().setHeight(c.innerFooter);
        addField(inner.footer(), "totalS", "S", 0, 0, 40, 3);
        own.detail().setHeight(c.detailHeight);
        addField(own.detail(), "txtN", "N", 0, 0);

        const auto pages = own.generate();

        const auto details = placed(*pages, "txtN");
        const auto innerTotals = placed(*pages, "totalS");
        const auto outerTotals = placed(*pages, "totalG");
        ASSERT_EQ(details.size(), size_t(c.rows) + 1);
        ASSERT_EQ(innerTotals.size(), 2u);
        ASSERT_EQ(outerTotals.size(), 2u);
        // A's last row: the rows of A come first, and the single row of B follows at index c.rows.
        const PlacedItem& last = details[size_t(c.rows) - 1];
        EXPECT_EQ(last.page, c.lastRowPage);
        // Compares two truth values: the row must be at the body top when the case says so, and
        // must not be when it doesn't. In the first case it starts at 20 + 23 * 10 = 250 mm.
        EXPECT_EQ(std::abs(last.rect.top() - kBodyTop) < 1e-6, c.lastRowAtTop);
        // The inner total prints right below the row it closes, the outer one below it.
        EXPECT_EQ(innerTotals[0].page, last.page);
        EXPECT_NEAR(innerTotals[0].rect.top(), last.rect.top() + c.detailHeight, 1e-6);
        EXPECT_EQ(outerTotals[0].page, c.outerPage);
        // When the outer total goes on to the next page, as in the fourth case, there is no
        // distance to the inner one to check.
        if (c.outerPage == last.page) {
            EXPECT_NEAR(outerTotals[0].rect.top(), innerTotals[0].rect.top() + c.innerFooter, 1e-6);
        }
        // Every row once, in order; B follows.
        EXPECT_EQ(details.back().text, "100");
        // A row must be on a later page than the one before it, or lower on the same page. Moving
        // the last row along with its totals must not upset this order.
        for (size_t r = 1; r < details.size(); ++r) {
            EXPECT_TRUE(details[r].page > details[r - 1].page ||
                        details[r].rect.top() > details[r - 1].rect.top())
                << r;
        }
    }
}

TEST_F(LayoutFixture, NewPagePerGroupStartsEachGroupOnItsOwnPage) {
    auto rows = rowsOf("A", 3);
    for (auto& r : rowsOf("B", 2))
        rows.push_back(r);
    for (auto& r : rowsOf("C", 1))
        rows.push_back(r);
    makeData({"G", "N"}, rows);
    Group& group = report.addGroup("grp", "G");
    // All three groups would fit on one page (three headers of 8 mm and six rows of 5 mm make 54
    // mm), so the page breaks come from this setting alone.
    group.setNewPage(true);
    group.header().setHeight(8);
    addField(group.header(), "hdrG", "G", 0, 1);
    report.detail().setHeight(5);
    addField(report.detail(), "txtN", "N", 0, 0);

    const auto pages = generate();

    // Three pages for three groups: the first group does not leave an empty page before it.
    ASSERT_EQ(pages->pageCount(), 3);
    const auto headers = placed(*pages, "hdrG");
    ASSERT_EQ(headers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(headers[size_t(i)].page, i);
        EXPECT_DOUBLE_EQ(headers[size_t(i)].rect.top(), kBodyTop + 1);
    }
    EXPECT_EQ(textsOf(*pages, "hdrG"), QStringList({"A", "B", "C"}));
}

TEST_F(LayoutFixture, SumsCoverExactlyTheRowsOfTheirGroup) {
    makeData({"OUTER", "INNER", "V"}, {{"A", "x", 1.0},
                                       {"A", "x", 2.0},
                                       {"A", "y", 4.0},
                                       {"B", "y", 8.0}, // same inner value, new outer group
                                       {"B", "y", 16.0},
                                       {"C", "z", 0.0}});
    Group& outer = report.addGroup("outer", "OUTER");
    Group& inner = report.addGroup("inner", "INNER");
    report.detail().setHeight(5);
    inner.footer().setHeight(5);
    outer.footer().setHeight(5);
    report.summary().setHeight(5);
    // reset names the group whose end restarts the sum; nullptr leaves it running over the whole
    // report.
    auto sum = [](Band& band, const QString& name, const Group* reset) {
        Sum& s = addElement<Sum>(band, name, 0, 0, 30, 4);
        s.setField("v"); // field names without regard to case
        s.setResetGroup(reset);
        s.setDisplayFormat("#,0.00;(#,0.00)");
        // A sum of zero then prints nothing, which is why group C is missing from the expected
        // lists.
        s.setBlankWhenZero(true);
    };
    sum(inner.footer(), "sumInner", &inner);
    sum(outer.footer(), "sumOuter", &outer);
    sum(report.summary(), "sumAll", nullptr);

    const auto pages = generate();

    // The y rows of A and B follow each other, yet they are summed apart as 4 and 8 + 16 = 24. If
    // a new outer group did not close the inner one too, they would merge into 28.
    EXPECT_EQ(textsOf(*pages, "sumInner"), QStringList({"3,00", "4,00", "24,00"}));
    EXPECT_EQ(textsOf(*pages, "sumOuter"), QStringList({"7,00", "24,00"}));
    // 7 + 24 + 0: the total takes in the group whose own sum prints blank.
    EXPECT_EQ(textsOf(*pages, "sumAll"), QStringList({"31,00"}));
    // The zero group prints blank: no text item for it at all.
    EXPECT_EQ(placed(*pages, "sumInner").size(), 3u);
}

TEST_F(LayoutFixture, BandEventsSeeTheRecordOfTheirBand) {
    makeData({"G", "N"}, {{"A", 0}, {"A", 1}, {"B", 2}, {"B", 3}, {"B", 4}});
    Group& group = report.addGroup("grp", "G");
    std::vector<int> headerRecords, footerRecords, detailRecords;
    group.header().setBeforePrint(
        [&](Band&) { headerRecords.push_back(data->valueByName("n").toInt()); });
    // The end of group A shows only in record 2, but the footer's handler must still read record
    // 1, the last one of its own group.
    group.footer().setBeforePrint(
        [&](Band&) { footerRecords.push_back(data->valueByName("N").toInt()); });
    report.detail().setBeforePrint(
        [&](Band&) { detailRecords.push_back(data->valueByName("N").toInt()); });
    int reportEvents = 0;
    report.setBeforePrint([&](Report&) { ++reportEvents; });

    generate();

    EXPECT_EQ(reportEvents, 1);
    // A header sees the first record of its group, here 0 for A and 2 for B.
    EXPECT_EQ(headerRecords, (std::vector<int>{0, 2}));
    EXPECT_EQ(footerRecords, (std::vector<int>{1, 4}));
    EXPECT_EQ(detailRecords, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(LayoutFixture, EventsChangeWhatPrintsAndHiddenBandsStillCount) {
    makeData({"G", "V"}, {{"A", 1.0}, {"A", 2.0}, {"B", 5.0}});
    Group& group = report.addGroup("grp", "G");
    group.footer().setHeight(5);
    Sum& s = addElement<Sum>(group.footer(), "sumV", 0, 0, 30, 4);
    s.setField("V");
    s.setResetGroup(&group);
    s.setDisplayFormat("0");
    report.detail().setHeight(5);
    addField(report.detail(), "txtV", "V", 0, 0).setDisplayFormat("0");
    Label& caption = addElement<Label>(group.footer(), "lblCaption", 50, 0, 30, 4);
    // The text is set just before the band prints, so one label shows a different group in each
    // footer.
    group.footer().setBeforePrint(
        [&](Band&) { caption.setText("Grupo " + data->valueByName("G").toString()); });
    // A hidden detail band prints nothing but its records still add to the sums.
    report.detail().setName("detalhe");
    // The name is given in lower case and looked up in upper case: band names match without regard
    // to case.
    ASSERT_EQ(report.findBand("DETALHE"), &report.detail());
    report.findBand("DETALHE")->setVisible(false);

    const auto pages = generate();

    EXPECT_TRUE(placed(*pages, "txtV").empty());
    // 1 + 2 for A and 5 for B, although none of these rows was printed.
    EXPECT_EQ(textsOf(*pages, "sumV"), QStringList({"3", "5"}));
    EXPECT_EQ(textsOf(*pages, "lblCaption"), QStringList({"Grupo A", "Grupo B"}));
}

// --- growing bands -------------------------------------------------------------------------

TEST_F(LayoutFixture, StretchingMemoPushesItsBandAndTheBandsBelow) {
    // Three lines, the middle one empty; the second record's text takes a single line and leaves
    // its band at the design height.
    const QString longText = "linha um\n\nlinha três depois de uma linha vazia";
    makeData({"TXT", "N"}, {{longText, 0}, {"curto", 1}});
    report.detail().setHeight(6);
    Memo& memo = addElement<Memo>(report.detail(), "memo", 20, 1, 60, 4);
    memo.setField("TXT");
    memo.setFont(FontStyle::arial(8));
    memo.setStretch(true);
    addField(report.detail(), "txtN", "N", 0, 1);
    Shape& stripe = addElement<Shape>(report.detail(), "stripe", 100, 0, 10, 6);
    // Follows the height of the band, so its own height shows how far the band has grown.
    stripe.setStretchWithBand(true);
    Line& bottomLine = addElement<Line>(report.detail(), "bottomLine", 0, 5.5, 180, 0.5);
    bottomLine.setPosition(Line::Position::Bottom);
    // Moves down with the bottom edge of the band: the box ends at 5.5 + 0.5 = 6 mm, the design
    // height, and must end at the grown height too.
    bottomLine.setShiftWithBand(true);
    // The same text and box size as the first memo but without stretch, so the two differ in that
    // setting alone.
    Memo& clipped = addElement<Memo>(report.detail(), "clipped", 120, 1, 60, 4);
    clipped.setField("TXT");
    clipped.setFont(FontStyle::arial(8));

    const auto pages = generate();

    const double lineHeight = TextMeasurer().lineHeight(FontStyle::arial(8));
    const auto memoLines = placed(*pages, "memo");
    ASSERT_EQ(memoLines.size(), 3u); // the empty line prints nothing but keeps its place
    EXPECT_EQ(memoLines[1].text, "linha três depois de uma linha vazia");
    EXPECT_DOUBLE_EQ(memoLines[1].rect.top(), kBodyTop + 1 + 2 * lineHeight);
    // The memo starts 1 mm down and needs three lines; the band never gets lower than its design
    // height of 6 mm.
    const double firstBand = std::max(6.0, 1 + 3 * lineHeight);
    const double growth = firstBand - 6.0;
    ASSERT_GT(growth, 0.0);
    const auto numbers = placed(*pages, "txtN");
    // The second band starts where the grown first one ends, and its number sits 1 mm below that.
    EXPECT_DOUBLE_EQ(numbers[1].rect.top(), kBodyTop + firstBand + 1);
    const auto stripes = pages->findItems("stripe");
    // 0.75 * 25.4 / 72 is 0.75 pt in millimetres, about 0.26. The placed rectangle is that much
    // lower than the band, so it is added back before comparing.
    EXPECT_DOUBLE_EQ(stripes[0].second->rect.height() + 0.75 * 25.4 / 72, 6.0 + growth);
    const auto lines = pages->findItems("bottomLine");
    // The line is placed half its thickness, about 0.13 mm, above the bottom edge of the band.
    EXPECT_NEAR(lines[0].second->rect.top(), kBodyTop + firstBand - 0.75 * 25.4 / 72 / 2, 1e-9);
    EXPECT_NEAR(lines[1].second->rect.top(), kBodyTop + firstBand + 6 - 0.75 * 25.4 / 72 / 2, 1e-9);
    // Without stretch a memo shows what fits in its box.
    EXPECT_EQ(textsOf(*pages, "clipped"), QStringList({"linha um", "curto"}));
}

TEST_F(LayoutFixture, MemoBreaksLongTextAtWordsWithinItsWidth) {
    // trimmed() drops the blank that repeated() leaves after the last word; otherwise the joined
    // lines could not equal the text.
    const QString words = QString("palavra ").repeated(40).trimmed();
    makeData({"TXT"}, {{words}});
    report.detail().setHeight(5);
    Memo& memo = addElement<Memo>(report.detail(), "memo", 0, 0, 50, 4);
    memo.setField("TXT");
    memo.setFont(FontStyle::arial(8));
    memo.setStretch(true);

    const auto pages = generate();

    const QStringList lines = textsOf(*pages, "memo");
    ASSERT_GT(lines.size(), 3);
    // Joining the lines with single blanks gives back the whole text, so no word was lost, doubled
    // or split.
    EXPECT_EQ(lines.join(' '), words);
    const TextMeasurer measurer;
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(' ') || line.endsWith(' '));
        // Measured in the memo's own font, against its width of 50 mm.
        EXPECT_LE(measurer.textWidth(FontStyle::arial(8), line), 50.0);
    }
}

TEST_F(LayoutFixture, GrownBandThatDoesNotFitMovesWholeToTheNextPage) {
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 24; ++i)
        rows.push_back({QString("r%1").arg(i)});
    // The blanks become line breaks, so this last record has 26 lines of one letter each.
    rows.push_back(
        {QString("a b c d e f g h i j k l m n o p q r s t u v w x y z").replace(' ', '\n')});
    makeData({"TXT"}, rows);
    report.detail().setHeight(10);
    Memo& memo = addElement<Memo>(report.detail(), "memo", 0, 0, 50, 10);
    memo.setField("TXT");
    memo.setFont(FontStyle::arial(8));
    memo.setStretch(true);

    const auto pages = generate();

    const auto lines = placed(*pages, "memo");
    // One line for each of the 24 short rows and 26 for the last record.
    ASSERT_EQ(lines.size(), 24u + 26u);
    EXPECT_EQ(lines[23].page, 0);
    EXPECT_EQ(lines[24].page, 1); // 17 mm were left on page 1, the band needs ~90
    EXPECT_DOUBLE_EQ(lines[24].rect.top(), kBodyTop);
    // The last letter is on the same page as the first: the band moved as a whole and was not
    // split.
    EXPECT_EQ(lines.back().page, 1);
}

// --- sub-reports ---------------------------------------------------------------------------

class SubReportFixture : public LayoutFixture {
protected:
    // One group, `mainRows` detail rows of 10 mm, and in the group footer a sub-report of
    // `subRows` rows of 10 mm under a 10 mm title, followed by a closing block.
    void build(int mainRows, int subRows, bool keepTogether) {
        makeData({"G", "N"}, rowsOf("A", mainRows));
        // ONE holds 1 in each record, so its sum in the block's summary is the number of rows.
        subData = std::make_unique<MemoryPipeline>("sub", QStringList{"K", "ONE"});
        fillSub(subRows, "k");
        Group& group = report.addGroup("grp", "G");
        group.header().setHeight(5);
        addField(group.header(), "hdrG", "G", 0, 0);
        // subRows is captured by value, because the handler runs during generate(), when build()
        // has long returned.
        group.header().setBeforePrint([this, subRows](Band&) {
            ++reloads;
            // The block's data set is reloaded each time the header prints, also at the top
            // of continuation pages, with other rows.
            fillSub(subRows, reloads == 1 ? "k" : "reloaded");
        });
        report.detail().setHeight(10);
        addField(report.detail(), "txtN", "N", 0, 0);
        group.footer().setHeight(20);
        SubReport& sub = addElement<SubReport>(group.footer(), "srBlock", 0, 2, 190, 10);
        sub.setPipeline(subData.get());
        sub.setKeepTogether(keepTogether);
        sub.title().setHeight(10);
        addElement<Label>(sub.title(), "lblBlockTitle", 0, 1, 60, 5).setText("Bloco");
        sub.detail().setHeight(10);
        addField(sub.detail(), "txtK", "K", 5, 1);
        sub.summary().setHeight(10);
        Sum& count = addElement<Sum>(sub.summary(), "sumBlock", 5, 1, 30, 5);
        count.setField("ONE");
        closing = std::make_unique<MemoryPipeline>("closing", QStringList{"T"});
        closing->appendRecord({"Fechamento"});
        // By design the block ends at 2 + 10 = 12 mm and this one starts at 14. Being set relative
        // to the block, it keeps the 2 mm gap when the block grows.
        SubReport& after = addElement<SubReport>(group.footer(), "srClosing", 0, 14, 190, 5);
        after.setPipeline(closing.get());
        after.setShiftRelativeTo(&sub);
        after.detail().setHeight(5);
        addField(after.detail(), "txtClosing", "T", 0, 0);
    }

    // Refills the same pipeline object, so the pointer handed to the sub-report stays valid.
    void fillSub(int count, const QString& prefix) {
        subData->clear();
        for (int i = 0; i < count; ++i)
            subData->appendRecord({QString("%1%2").arg(prefix).arg(i), 1});
    }

    std::unique_ptr<MemoryPipeline> subData;
    // The sub-report only gets a raw pointer, so this must live in the fixture until generate() is
    // done, not in build().
    std::unique_ptr<MemoryPipeline> closing;
    // How often the group header has printed, reprints included.
    int reloads = 0;
};

TEST_F(SubReportFixture, KeptTogetherBlockMovesToTheNextPageWhenItDoesNotFit) {
    // Header 5 + 20 rows of 10 = 205 mm: 52 mm left, the block needs 10 + 5 * 10 + 10 = 70.
    build(20, 5, true);

    const auto pages = generate();

    ASSERT_EQ(pages->pageCount(), 2);
    const auto title = placed(*pages, "lblBlockTitle");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].page, 1);
    // Page 2 starts with the reprinted group header (5 mm); the block keeps its 2 mm offset
    // from its band's top there, as it would where the band starts.
    EXPECT_DOUBLE_EQ(title[0].rect.top(), kBodyTop + 5 + 2 + 1);
    EXPECT_EQ(textsOf(*pages, "txtK"), QStringList({"k0", "k1", "k2", "k3", "k4"}));
    for (const auto& row : placed(*pages, "txtK"))
        EXPECT_EQ(row.page, 1);
    EXPECT_EQ(textsOf(*pages, "sumBlock"), QStringList({"5"}));
    // The closing block follows the block wherever it ended: 2 mm below its design end.
    const auto closingText = placed(*pages, "txtClosing");
    ASSERT_EQ(closingText.size(), 1u);
    EXPECT_EQ(closingText[0].page, 1);
    // 20 + 5 + 2 + 70 + 2 = 99 mm: the header, the block's offset, the whole block and the gap
    // after it.
    EXPECT_DOUBLE_EQ(closingText[0].rect.top(), kBodyTop + 5 + 2 + 70 + 2);
}

TEST_F(SubReportFixture, LooseBlockWhoseFirstRowGoesToANewPageKeepsItsOffset) {
    // Header 5 + 25 rows of 10 = 255 mm: 2 mm left, just the block's offset; its 10 mm title
    // goes to the next page, 2 mm below the reprinted group header.
    build(25, 2, false);

    const auto pages = generate();

    const auto title = placed(*pages, "lblBlockTitle");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].page, 1);
    // 28 mm, the same place as for a block that is kept together: the 2 mm left on page 1 do not
    // use up the offset.
    EXPECT_DOUBLE_EQ(title[0].rect.top(), kBodyTop + 5 + 2 + 1);
}

// --- band heights --------------------------------------------------------------------------

// A band of 5 mm whose stripe stretches with it, so that its height is worked out from its
// elements; each case adds what might make it taller.
TEST_F(LayoutFixture, OnlyGrowingContentMakesABandTaller) {
    // The number of lines and their height depend on the font at hand, so the expected height is
    // worked out with the measurer rather than written down.
    const TextMeasurer measurer;
    const FontStyle memoFont = FontStyle::arial(8);
    const QString threeLines = QStringLiteral("um texto longo que a coluna estreita quebra em "
                                              "três linhas");
    struct Case {
        const char* name;
        bool lineAtTheBottom; // a 0.75 pt line at 4.8 mm in a 0.5 mm box, past the bottom
        bool fixedLabelPastTheBottom;
        QString memoText; // a stretching memo at 0.5 mm, 30 mm wide
        // Distance in millimetres from one row to the next, which is the height of the band.
        double expectedPitch;
    };
    // The guard below makes sure that the memo has several lines; with fewer, the last case might
    // not outgrow the 5 mm band.
    const double memoLines = double(measurer.wrap(memoFont, threeLines, 30).size());
    ASSERT_GE(memoLines, 3);
    // The line's box ends at 4.8 + 0.5 = 5.3 mm and the label's at 3 + 6 = 9, both past the 5 mm
    // band, yet neither may raise it. Only the memo counts, from its top at 0.5 mm down to its
    // last line.
    const Case cases[] = {
        {"line box past the bottom", true, false, QString(), 5.0},
        {"fixed label past the bottom", false, true, QString(), 5.0},
        {"memo of one line", true, false, QStringLiteral("curto"), 5.0},
        {"memo of several lines", true, false, threeLines,
         0.5 + memoLines * measurer.lineHeight(memoFont)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report local;
        local.setPaperSize(QSizeF(210, 297));
        local.setMargins({10, 10, 10, 10});
        MemoryPipeline rows("rows", {"N", "M"});
        rows.appendRecord({1, c.memoText});
        // Two records, because the height of the first band shows only in where the second one
        // starts.
        rows.appendRecord({2, c.memoText});
        local.setPipeline(&rows);
        Band& detail = local.detail();
        detail.setHeight(5);
        auto& stripe = addElement<Shape>(detail, "stripe", 100, 0, 10, 5);
        stripe.setStretchWithBand(true);
        addField(detail, "txtN", "N", 0, 0.5, 20, 3);
        if (c.lineAtTheBottom)
            addElement<Line>(detail, "rule", 0, 4.8, 190, 0.5).setWeight(0.75);
        if (c.fixedLabelPastTheBottom)
            addElement<Label>(detail, "tall", 150, 3, 30, 6).setText("x");
        // An empty text means a case without a memo, not a memo with nothing in it.
        if (!c.memoText.isEmpty()) {
            auto& memo = addElement<Memo>(detail, "memo", 40, 0.5, 30, 3);
            memo.setField("M");
            memo.setFont(memoFont);
            memo.setStretch(true);
        }

        const auto pages = local.generate();

        const auto numbers = placed(*pages, "txtN");
        ASSERT_EQ(numbers.size(), 2u);
        // Both numbers sit 0.5 mm below the top of their band, so that offset cancels out.
        EXPECT_NEAR(numbers[1].rect.top() - numbers[0].rect.top(), c.expectedPitch, 1e-6);
    }
}

TEST_F(SubReportFixture, LooseBlockStartsInTheRoomLeftAndContinues) {
    // The header and 20 rows end at 225 mm. The block starts at 227, its title ends at 237, and
    // four rows of 10 mm reach 277 exactly, which leaves the fifth for page 2.
    build(20, 5, false);

    const auto pages = generate();

    const auto title = placed(*pages, "lblBlockTitle");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].page, 0);
    EXPECT_DOUBLE_EQ(title[0].rect.top(), kBodyTop + 205 + 2 + 1);
    const auto rows = placed(*pages, "txtK");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].page, 0); // ends exactly at the page footer
    EXPECT_EQ(rows[4].page, 1);
    // The rest of the block goes on directly under the reprinted header: neither the 2 mm offset
    // nor the title is repeated.
    EXPECT_DOUBLE_EQ(rows[4].rect.top(), kBodyTop + 5 + 1);
}

TEST_F(SubReportFixture, BlockLongerThanAPageContinuesWithItsNextRecord) {
    // Kept together but longer than any page: it starts on a fresh page, then splits, and the
    // reloads that the reprinted group headers trigger neither restart nor change it.
    build(2, 40, true);

    const auto pages = generate();

    ASSERT_EQ(pages->pageCount(), 3);
    // The header prints once at the start of the group and again at the top of pages 2 and 3.
    EXPECT_EQ(reloads, 3);
    const auto title = placed(*pages, "lblBlockTitle");
    ASSERT_EQ(title.size(), 1u);
    // The two rows leave most of page 1 free, but the block still begins on a fresh page, where
    // more of it stays together.
    EXPECT_EQ(title[0].page, 1);
    const auto rows = placed(*pages, "txtK");
    ASSERT_EQ(rows.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(rows[size_t(i)].text, QString("k%1").arg(i));
    // Page 2: reprinted header (5), title (10), then rows of 10 up to the footer at 277.
    const int perPage = int((kBodyLimit - kBodyTop - 5 - 10) / 10);
    EXPECT_EQ(rows[size_t(perPage - 1)].page, 1);
    EXPECT_EQ(rows[size_t(perPage)].page, 2);
    // The first row on page 3, record 24, starts under the reprinted header without a second
    // title.
    EXPECT_DOUBLE_EQ(rows[size_t(perPage)].rect.top(), kBodyTop + 5 + 1);
    EXPECT_EQ(textsOf(*pages, "sumBlock"), QStringList({"40"}));
    EXPECT_EQ(textsOf(*pages, "txtClosing"), QStringList({"Fechamento"}));
    EXPECT_EQ(textsOf(*pages, "hdrG"), QStringList({"A", "A", "A"}));
}

// --- anchoring -----------------------------------------------------------------------------

struct AnchorCase {
    Orientation orientation;
    double expectedRightLeft; // page x of the right-anchored element
    // Equal to the printable width, since the line is stretched across all of it.
    double expectedLineWidth;
};

// The fixture's setup runs anew for each orientation, so the report starts from the same state
// both times.
class AnchorTest : public LayoutFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, RightAnchoredElementsKeepTheirDistanceToTheRightMargin) {
    // Designed in landscape with margins 18 / 12: printable 267 mm (180 in portrait).
    report.setMargins({6.35, 6.35, 18, 12});
    // Tells the report which page width the coordinates below were drawn for; the anchors work
    // from the difference to the width in use.
    report.setDesignOrientation(Orientation::Landscape);
    report.setOrientation(GetParam().orientation);
    report.detail().setHeight(10);
    // 200 + 67 = 267 mm: the box ends exactly at the right margin of the landscape design.
    Label& total = addElement<Label>(report.detail(), "lblTotal", 200, 0, 67, 5);
    total.setText("Total Período");
    total.setAnchor(HorizontalAnchor::Right);
    total.setAlignment(Qt::AlignRight);
    Label& description = addElement<Label>(report.detail(), "lblDescription", 0, 0, 45, 5);
    description.setText("Descrição");
    Line& rule = addElement<Line>(report.detail(), "rule", 0, 6, 267, 1);
    rule.setAnchor(HorizontalAnchor::Stretch);

    const auto pages = generate();

    const QSizeF page = pages->page(0).size;
    const auto totals = placed(*pages, "lblTotal");
    ASSERT_EQ(totals.size(), 1u);
    // In portrait the printable width shrinks by 87 mm, so the box moves from 200 to 113 and, with
    // the left margin of 18, to 131 on the page.
    EXPECT_NEAR(totals[0].rect.left(), GetParam().expectedRightLeft, 1e-9);
    // The right margin is 12 mm, and the box must still touch it in both orientations.
    EXPECT_NEAR(page.width() - totals[0].rect.right(), 12.0, 1e-9);
    // Has no anchor set, so it stays at the left margin.
    EXPECT_NEAR(placed(*pages, "lblDescription")[0].rect.left(), 18.0, 1e-9);
    const auto rules = pages->findItems("rule");
    EXPECT_NEAR(rules[0].second->rect.width(), GetParam().expectedLineWidth, 1e-9);
}

// The printable widths are 297 - 18 - 12 = 267 and 210 - 18 - 12 = 180 mm.
INSTANTIATE_TEST_SUITE_P(Orientations, AnchorTest,
                         ::testing::Values(AnchorCase{Orientation::Landscape, 218.0, 267.0},
                                           AnchorCase{Orientation::Portrait, 131.0, 180.0}));

// --- system variables, lookup, errors ------------------------------------------------------

TEST_F(LayoutFixture, PageNumbersCountAllPages) {
    // 25 rows of 10 mm fit into the 257 mm body, so 60 rows take 25 + 25 + 10 on three pages.
    makeData({"G", "N"}, rowsOf("A", 60));
    report.detail().setHeight(10);
    addField(report.detail(), "txtN", "N", 0, 0);
    auto& number = addElement<SystemVariable>(report.pageFooter(), "svNumber", 0, 1, 20, 5);
    number.setValue(SystemValue::PageNumber);
    auto& date = addElement<SystemVariable>(report.pageFooter(), "svDate", 50, 1, 40, 5);
    date.setValue(SystemValue::PrintDateTime);

    const auto pages = generate();

    ASSERT_EQ(pages->pageCount(), 3);
    // The first page already shows the final count, which is known only when the last page has
    // been laid out.
    EXPECT_EQ(textsOf(*pages, "svPage"),
              QStringList({"Página 1 de 3", "Página 2 de 3", "Página 3 de 3"}));
    EXPECT_EQ(textsOf(*pages, "svNumber"), QStringList({"1", "2", "3"}));
    // The page set keeps one time for the whole run, so the footers cannot differ even if the
    // clock moves on between two pages.
    const QString stamp = pages->printDateTime().toString("dd/MM/yyyy HH:mm:ss");
    EXPECT_EQ(textsOf(*pages, "svDate"), QStringList({stamp, stamp, stamp}));
}

TEST_F(LayoutFixture, ElementsAreFoundByNameWithoutRegardToCase) {
    Group& group = report.addGroup("ppGroup3", "G");
    addElement<Label>(group.footer(), "DetailData1", 0, 0, 10, 4);
    SubReport& sub = addElement<SubReport>(group.footer(), "SR_SaldoBanco", 0, 5, 100, 5);
    addElement<Label>(sub.detail(), "BancoData1", 0, 0, 10, 4);

    EXPECT_EQ(report.findElement("detaildata1"), group.footer().elements()[0].get());
    // The search goes down into the bands of a sub-report that itself sits in a group footer.
    EXPECT_EQ(report.findElement("BANCODATA1"), sub.detail().elements()[0].get());
    EXPECT_NE(report.findElementAs<SubReport>("sr_saldobanco"), nullptr);
    // The name exists but the type is another: the result is null, not an exception.
    EXPECT_EQ(report.findElementAs<Label>("sr_saldobanco"), nullptr);
    EXPECT_EQ(report.findElement("nothing"), nullptr);
    EXPECT_EQ(report.findGroup("PPGROUP3"), &group);
}

TEST_F(LayoutFixture, HiddenElementsPrintNothing) {
    makeData({"G", "N"}, rowsOf("A", 2));
    report.detail().setHeight(5);
    addField(report.detail(), "txtN", "N", 0, 0);
    addField(report.detail(), "txtHidden", "N", 50, 0).setVisible(false);

    const auto pages = generate();

    // The visible field in the same band still prints in both rows.
    EXPECT_EQ(placed(*pages, "txtN").size(), 2u);
    EXPECT_TRUE(placed(*pages, "txtHidden").empty());
}

TEST_F(LayoutFixture, DesignFaultsAreReportedByName) {
    makeData({"G", "N"}, rowsOf("A", 2));
    // The group may be added with a field the data does not have; the fault comes up only in
    // generate().
    report.addGroup("grp", "MISSING");
    try {
        generate();
        // Reached only if generate() returns normally, so a missing error fails the test.
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains("MISSING"));
    }

    // The same kind of fault in a field instead of a group, in a report of its own so that the
    // faulty group above cannot be the cause.
    Report other;
    MemoryPipeline rows("rows", {"A"});
    rows.appendRecord({1});
    other.setPipeline(&rows);
    addField(other.detail(), "txtB", "B", 0, 0);
    EXPECT_THROW(other.generate(), ReportError);
}

TEST_F(LayoutFixture, ARunCannotStartInsideAnother) {
    makeData({"G", "N"}, rowsOf("A", 2));
    bool refused = false;
    report.detail().setBeforePrint([&](Band&) {
        // Caught inside the handler, so that the refusal does not travel up through the outer run
        // and end it.
        try {
            report.generate();
        } catch (const ReportError&) {
            refused = true;
        }
    });

    const auto pages = generate();

    EXPECT_TRUE(refused);
    // The report keeps the pages of the outer run; the refused one has replaced nothing.
    EXPECT_EQ(report.pages(), pages);
    EXPECT_FALSE(report.isGenerating());
}

TEST_F(LayoutFixture, ReportWithoutRecordsPrintsTitleAndSummaryOnOnePage) {
    // The fields are still named, since the group needs G even when there is no record.
    makeData({"G", "N"}, {});
    report.addGroup("grp", "G").header().setHeight(5);
    report.title().setHeight(5);
    addElement<Label>(report.title(), "lblTitle", 0, 0, 50, 5).setText("Título");
    report.summary().setHeight(5);
    addElement<Label>(report.summary(), "lblEnd", 0, 0, 50, 5).setText("Fim");

    const auto pages = generate();

    ASSERT_EQ(pages->pageCount(), 1);
    // The texts in page order, from the header to the footer, whose page count is right for a
    // single page too.
    EXPECT_EQ(pages->pageTexts(0), QStringList({"Cabeçalho", "Título", "Fim", "Página 1 de 1"}));
}

} // namespace
} // namespace report::test
