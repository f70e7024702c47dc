/*
 * Prints the cash-flow report from rows held in memory and checks the resulting pages by element
 * name: which texts appear, on which page, and where in mm. A test adds movements, accounts and
 * closings to the sample, then sets the run's texts and the format options on the layout and
 * generates the pages. The layout is built on the sample's sources before those rows exist, so
 * rows have to be added before generating, not before construction. The sample also records the
 * fortnight of each reload of the balances, and a counter in the logo callback shows how often the
 * logo was loaded. Expected positions are the design's coordinates plus the left margin, moved
 * left when the page is portrait.
 */
#include "reports/CashFlowLayout.h"

#include "CashFlowSample.h"
#include "PageItems.h"
#include "report/Band.h"
#include "report/Element.h"
#include "report/PageModel.h"
#include "report/TextMeasurer.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <stdexcept>

using namespace cashflow::test;
using report::PageSet;
using namespace report::test;

namespace {

// Allowed difference in mm when an element's position is compared with its design coordinate,
// which has three decimals.
constexpr double kTolerance = 0.01;
// Left margin, and how far right-anchored elements move when the page turns to portrait.
constexpr double kLeftMargin = 18.0;
// The two numbers are the printable widths: 210 - 18 - 12 = 180 in portrait and 297 - 18 - 12 =
// 267 in landscape. The shift is therefore -87 mm, so an element designed 250.881 from the margin
// lands at 18 + 250.881 - 87 = 181.881.
constexpr double kPortraitShift = 180.0 - 267.0;

// The texts of the elements prefix1..prefix15 printed on the line of an anchor item; a day
// printed blank is an empty text.
QStringList dayRowTexts(const PageSet& pages, const PlacedItem& anchor, const QString& prefix) {
    // The result has 15 entries whatever was printed, so index k - 1 stands for day column k and a
    // whole row can be compared with one list.
    QStringList out;
    for (int k = 1; k <= 15; ++k) {
        QString text;
        for (const PlacedItem& p : placed(pages, prefix + QString::number(k))) {
            if (onSameLine(p, anchor))
                text = p.text;
        }
        // Appended even when no element was found on the line; leaving it out would move the later
        // days one place to the left.
        out << text;
    }
    return out;
}

// The names of the elements that print only with the day columns.
const QRegularExpression kDayColumnElement(
    QStringLiteral("^((DATA|GrupoData|OrigemData|SaldoData|DetailData|SaldoFinalData|"
                   "lbData|BancoData)\\d+|Shape\\d+)$"),
    QRegularExpression::CaseInsensitiveOption);

// The three choices of the window: "Sintético" without and with the day columns, "Analítico".
struct FormatChoice {
    bool days;
    CashFlowFormat format;
};
// Tests that must hold in every format loop over this table, so a new choice in the window needs a
// row here to be covered by them.
constexpr FormatChoice kFormatChoices[] = {{false, CashFlowFormat::Sintetico},
                                           {true, CashFlowFormat::Sintetico},
                                           {true, CashFlowFormat::Analitico}};

// A plain filled image made in memory, so that the logo prints without a file or a database row
// behind it.
QImage smallLogo() {
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    return image;
}

// Gives each test a fresh sample, logo counter and layout, so rows and format options of one test
// do not reach the next.
class CashFlowLayoutTest : public ::testing::Test {
protected:
    // The period of 20 days spans two fortnights, 01/03 to 15/03 and 16/03 to 30/03, which is why
    // many expected lists below hold the same texts twice.
    CashFlowLayoutTest()
        : sample(QDate(2026, 3, 1), QDate(2026, 3, 20))
        , layout(sample.sources(), {[this] {
                                        // Counts each call of the callback, not each printed
                                        // image, so a test can tell a logo loaded once and kept
                                        // from one loaded again for every run.
                                        ++logoReads;
                                        return std::optional<QImage>(smallLogo());
                                    },
                                    [] { return QStringLiteral("KAVRO"); }}) {}

    // Prints one run in the order the tests rely on: texts, then format options, then the pages.
    // It replaces the run's texts on each call, so a test that needs other texts calls the three
    // steps itself.
    std::shared_ptr<const PageSet> run(bool showDays, CashFlowFormat format) {
        // Only the format's name in the title depends on the choice; whether the day columns show
        // is left to the format options.
        layout.setRunTexts(sampleRunTexts(sample, format == CashFlowFormat::Sintetico
                                                      ? QStringLiteral("Sintético")
                                                      : QStringLiteral("Analítico")));
        layout.applyFormatOptions(showDays, format);
        return layout.ppReport().generate();
    }

    // The declaration order matters: the layout is built from the sample's sources and its
    // callback writes the counter, so both must be initialised before it and destroyed after it.
    CashFlowSample sample;
    int logoReads = 0;
    CashFlowLayout layout;
};

TEST_F(CashFlowLayoutTest, SinteticoWithoutDayColumnsPrintsInPortraitWithTotalsAtTheRightMargin) {
    fillSmallSample(sample);
    const auto pages = run(false, CashFlowFormat::Sintetico);
    // Each fortnight starts a new page, so the 20-day period needs at least two.
    ASSERT_GE(pages->pageCount(), 2);
    for (const report::Page& page : pages->pages())
        EXPECT_EQ(page.size, QSizeF(210, 297));

    for (const report::Page& page : pages->pages()) {
        // The pattern is anchored and wants digits at the end, so DetailDataTotal and ppShape18 do
        // not count as day-column elements, while DetailData1 and Shape16 do.
        for (const report::PageItem& item : page.items)
            EXPECT_FALSE(kDayColumnElement.match(item.element).hasMatch())
                << item.element.toStdString();
    }

    // One line per classification group, its name at the left and its total at the right.
    EXPECT_TRUE(placed(*pages, QStringLiteral("ppDBText24")).empty());
    EXPECT_TRUE(placed(*pages, QStringLiteral("ppDBText26")).empty());
    const QStringList groups{"RECEITAS FINANCEIRAS", "VENDAS", "DESPESAS BANCÁRIAS", "FORNECEDORES",
                             "PESSOAL"};
    // The same five groups print in both fortnights, in the same order, hence the list twice.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("ppDBText27")), groups + groups);
    // The first five totals belong to the first fortnight; parentheses mark a negative sum.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("DetailDataTotal")).mid(0, 5),
              (QStringList{"1.430,25", "47.351,30", "(104,30)", "(14.634,56)", "(28.867,33)"}));

    // An element with its left edge in mm from the left margin, as designed for the landscape
    // page.
    struct Anchored {
        const char* element;
        double designLeft;
    };
    const Anchored anchored[] = {{"DetailDataTotal", 250.881}, {"GrupoDataTotal", 249.997},
                                 {"OrigemDataTotal", 249.997}, {"BancoDataTotal", 250.203},
                                 {"SaldoDataTotal", 250.203},  {"SaldoFinalDataTotal", 250.203},
                                 {"ppShape18", 249.997},       {"ppLabel31", 252.899},
                                 {"ppLabel11", 200.025},       {"ppSystemVariable3", 212.990}};
    for (const Anchored& a : anchored) {
        const auto items = placed(*pages, QString::fromLatin1(a.element));
        // Taken out before the check for a missing element, which would otherwise end the test on
        // the one entry that must not print.
        if (QString::fromLatin1(a.element) == QStringLiteral("ppShape18")) {
            EXPECT_TRUE(items.empty()) << "the group header does not print in this format";
            continue;
        }
        ASSERT_FALSE(items.empty()) << a.element;
        for (const PlacedItem& p : items) {
            // For DetailDataTotal this expects 18 + 250.881 - 87 = 181.881 mm, on every page where
            // it prints.
            EXPECT_NEAR(p.rect.left(), kLeftMargin + a.designLeft + kPortraitShift, kTolerance)
                << a.element;
            // The right margin is 12 mm, so nothing in this table may reach beyond 198 mm.
            EXPECT_LE(p.rect.right(), 210.0 - 12.0 + kTolerance) << a.element;
        }
    }
    // The title, right-aligned, grows to the left with its text: its right edge keeps its
    // distance to the right margin (design 199.761 + 66.675).
    const auto titles = placed(*pages, QStringLiteral("ppLbl_TipoRelatorioAnalitico"));
    ASSERT_FALSE(titles.empty());
    // Only the right edge is fixed, at 18 + 199.761 + 66.675 - 87 = 197.436 mm; the left edge
    // depends on the text's width and is not checked.
    for (const PlacedItem& p : titles)
        EXPECT_NEAR(p.rect.right(), kLeftMargin + 199.761 + 66.675 + kPortraitShift, kTolerance);
    // The page number, right-aligned, ends on the right margin whatever its width; full-width
    // bars follow the printable width.
    EXPECT_NEAR(placed(*pages, QStringLiteral("ppSystemVariable4")).front().rect.right(), 198.0,
                kTolerance);
    // These bars are 180 mm wide here, the portrait printable width; if they kept the landscape
    // width of 267 they would run off the page.
    for (const char* bar : {"ppShapeTipo", "ppShapeOrigem", "ppShapeQuinzena", "ppShapeBanco"}) {
        const auto items = placed(*pages, QString::fromLatin1(bar));
        ASSERT_FALSE(items.empty()) << bar;
        EXPECT_NEAR(items.front().rect.width(), 180.0, kTolerance) << bar;
    }
    EXPECT_EQ(textsOf(*pages, QStringLiteral("ppLabel31")).front(),
              QStringLiteral("Total Período"));
}

TEST_F(CashFlowLayoutTest, SinteticoWithDayColumnsPrintsOneLinePerGroupInLandscape) {
    fillSmallSample(sample);
    const auto pages = run(true, CashFlowFormat::Sintetico);
    for (const report::Page& page : pages->pages())
        EXPECT_EQ(page.size, QSizeF(297, 210));
    EXPECT_TRUE(placed(*pages, QStringLiteral("ppDBText24")).empty());
    EXPECT_TRUE(placed(*pages, QStringLiteral("ppDBText26")).empty());

    const auto names = placed(*pages, QStringLiteral("ppDBText27"));
    // Five groups in each of the two fortnights. The size is asserted because the next line takes
    // the second entry.
    ASSERT_EQ(names.size(), 10u);
    const PlacedItem& vendas = names[1];
    // The row checked below adds up to the group's total in the other formats: 3.200,00 +
    // 16.600,00 + 9.800,40 + 15.000,00 + 2.750,90 = 47.351,30.
    ASSERT_EQ(vendas.text, QStringLiteral("VENDAS"));
    // Both items of the group summed day by day; 0 and missing days blank.
    EXPECT_EQ(dayRowTexts(*pages, vendas, QStringLiteral("DetailData")),
              (QStringList{"3.200,00", "16.600,00", "9.800,40", "", "", "", "", "", "", "", "",
                           "15.000,00", "", "2.750,90", ""}));
    // In landscape the design positions hold without a shift, so day 1 starts at 18 + 48.326 =
    // 66.326 mm.
    const auto day1 = placed(*pages, QStringLiteral("DetailData1"));
    ASSERT_FALSE(day1.empty());
    EXPECT_NEAR(day1.front().rect.left(), kLeftMargin + 48.326, kTolerance);
    EXPECT_NEAR(placed(*pages, QStringLiteral("DetailDataTotal")).front().rect.left(),
                kLeftMargin + 250.881, kTolerance);

    // Stripes behind the even columns and the silver total block in the group footer.
    for (const auto& [name, column] : {std::pair{"Shape16", 61.555}, std::pair{"Shape21", 223.480},
                                       std::pair{"Shape14", 61.555}}) {
        const auto stripe = placed(*pages, QString::fromLatin1(name));
        ASSERT_FALSE(stripe.empty()) << name;
        EXPECT_NEAR(stripe.front().rect.left(), kLeftMargin + column, kTolerance) << name;
    }
    // Looked up as the page's own items, because the check needs the fill colour and not just the
    // text and the place.
    const auto& silver = pages->findItems(QStringLiteral("Shape22"));
    ASSERT_FALSE(silver.empty());
    EXPECT_EQ(silver.front().second->fill, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(placed(*pages, QStringLiteral("lbData15")).empty());
}

TEST_F(CashFlowLayoutTest, AnaliticoPrintsItemsWithASumLinePerGroup) {
    fillSmallSample(sample);
    const auto pages = run(true, CashFlowFormat::Analitico);
    EXPECT_EQ(pages->page(0).size, QSizeF(297, 210));
    EXPECT_TRUE(placed(*pages, QStringLiteral("ppDBText27")).empty());

    const QStringList groups{"RECEITAS FINANCEIRAS", "VENDAS", "DESPESAS BANCÁRIAS", "FORNECEDORES",
                             "PESSOAL"};
    // In this format the group's name comes from the header line above its items, not from the
    // summed line of the other format, so ppDBText26 must print and ppDBText27 must not.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("ppDBText26")), groups + groups);
    // The long item name wraps inside its column instead of running into the day values.
    QStringList items = textsOf(*pages, QStringLiteral("ppDBText24")).mid(0, 8);
    EXPECT_EQ(items.first(), QStringLiteral("RENDIMENTO DE APLICAÇÕES"));
    EXPECT_GT(items.size(), 7) << "a long item name breaks into more than one line";

    // Each footer sums exactly its own group: classification group, origin, type.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("DetailDataTotal")).mid(0, 5),
              (QStringList{"1.430,25", "47.351,30", "(104,30)", "(14.634,56)", "(28.867,33)"}));
    // One level above the classification groups: FORNECEDORES and PESSOAL share an origin, so
    // (14.634,56) and (28.867,33) make (43.501,89), while the other three groups are alone in
    // theirs.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("GrupoDataTotal")).mid(0, 4),
              (QStringList{"1.430,25", "47.351,30", "(104,30)", "(43.501,89)"}));
    // The level of the type adds the origins: 1.430,25 + 47.351,30 = 48.781,55, and (104,30) +
    // (43.501,89) = (43.606,19). A sum that was not reset between groups would show up here.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("OrigemDataTotal")).mid(0, 2),
              (QStringList{"48.781,55", "(43.606,19)"}));
    EXPECT_NEAR(placed(*pages, QStringLiteral("OrigemData2")).front().rect.left(),
                kLeftMargin + 62.084, kTolerance);

    // The detail row: values in their day columns, the item's total in bold.
    const auto detail = placed(*pages, QStringLiteral("ppDBText24"));
    // The three values give the item's total, 150,25 + 80,00 + 1.200,00 = 1.430,25, which is also
    // the total of its group because the group has no other item with a value.
    EXPECT_EQ(dayRowTexts(*pages, detail.front(), QStringLiteral("DATA")),
              (QStringList{"150,25", "", "", "80,00", "", "", "", "", "1.200,00", "", "", "", "",
                           "", ""}));
    const auto total = pages->findItems(QStringLiteral("DBTextTOTAL")).front();
    EXPECT_EQ(total.second->text, QStringLiteral("1.430,25"));
    // An item holds an index into the page set's font list, so the weight is read from there.
    EXPECT_TRUE(pages->fonts().at(size_t(total.second->font)).bold);
}

TEST_F(CashFlowLayoutTest, TwentyDayPeriodPrintsTwoFortnightsEachOnNewPages) {
    fillSmallSample(sample);
    const auto pages = run(true, CashFlowFormat::Analitico);

    // The pages on which each fortnight's first date prints; a fortnight may take several pages,
    // so these are sets and not single numbers.
    std::set<int> first, second;
    for (const PlacedItem& p : placed(*pages, QStringLiteral("lbData1"))) {
        if (p.text == QStringLiteral("01/03/2026"))
            first.insert(p.page);
        else if (p.text == QStringLiteral("16/03/2026"))
            second.insert(p.page);
        else
            ADD_FAILURE() << p.text.toStdString();
    }
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The sets are sorted, so this compares the last page of the first fortnight with the first
    // page of the second: they may not share a page.
    EXPECT_LT(*first.rbegin(), *second.begin()) << "the second fortnight starts a new page";
    // The columns run through all 15 days of the fortnight, so the last heading is 30/03 although
    // the period ends on 20/03.
    EXPECT_EQ(textsOnPage(*pages, QStringLiteral("lbData15"), *second.begin()),
              QStringList{"30/03/2026"});
    EXPECT_EQ(textsOnPage(*pages, QStringLiteral("lbData15"), *first.begin()),
              QStringList{"15/03/2026"});

    // Each section's balance blocks show that section's fortnight.
    ASSERT_GE(sample.reopened().size(), 2u);
    // The sample numbers fortnights from 0. Only the first and last reload are checked, because a
    // header repeated on a further page reloads the same fortnight again.
    EXPECT_EQ(sample.reopened().front(), 0);
    EXPECT_EQ(sample.reopened().back(), 1);
    const auto bank = placed(*pages, QStringLiteral("BancoData1"));
    // Three accounts in each of the two fortnights; index 0 is then the first account of the first
    // fortnight and index 3 the first of the second.
    ASSERT_EQ(bank.size(), 6u);
    EXPECT_EQ(bank[0].text, QStringLiteral("10.250,00"));
    EXPECT_TRUE(first.count(bank[0].page));
    EXPECT_EQ(bank[3].text, QStringLiteral("14.000,00"));
    EXPECT_TRUE(second.count(bank[3].page));
    // One sum of the bank block per fortnight. Balances left over from the first fortnight would
    // repeat 9.982,00 instead of giving 13.973,00.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("SaldoData4")),
              (QStringList{"9.982,00", "13.973,00"}));
    EXPECT_EQ(textsOf(*pages, QStringLiteral("ppLabel1")),
              (QStringList{"Saldo Final", "Saldo Final"}));
}

TEST_F(CashFlowLayoutTest, FortnightLongerThanAPageRepeatsItsDatesAndOpenGroupBars) {
    QStringList names;
    for (int i = 1; i <= 120; ++i) {
        // The number is padded to three digits, so the names run from ITEM 001 to ITEM 120 and a
        // lost, repeated or misplaced row shows in the comparison of the whole list.
        names << QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0'));
        // All 120 rows share one type, origin and classification group, so the three groups are
        // still open at each page break within the rows.
        sample.addMovement(0, QStringLiteral("Entradas"), 1, QStringLiteral("Recebimentos"), 20,
                           QStringLiteral("VENDAS"), 1000 + i, names.back(), {{1, 10.0 * i}});
    }
    sample.addAccount(0, QStringLiteral("1-1"), QStringLiteral("CONTA"), {{1, 5.0}});
    sample.addClosing(0, {{1, 5.0}});
    const auto pages = run(true, CashFlowFormat::Analitico);
    // With three pages or more there is a page in the middle, one that neither starts nor ends the
    // fortnight.
    ASSERT_GE(pages->pageCount(), 3);

    EXPECT_EQ(textsOf(*pages, QStringLiteral("ppDBText24")), names) << "no row lost or repeated";
    for (int page = 0; page < pages->pageCount(); ++page) {
        SCOPED_TRACE(page);
        // The list must hold exactly one text, so this catches both a page without dates and a
        // page that prints them twice.
        EXPECT_EQ(textsOnPage(*pages, QStringLiteral("lbData1"), page), QStringList{"01/03/2026"});
        EXPECT_EQ(textsOnPage(*pages, QStringLiteral("lbData15"), page), QStringList{"15/03/2026"});
        // Every page with rows of the group shows the bars of the groups still open.
        if (textsOnPage(*pages, QStringLiteral("ppDBText24"), page).isEmpty())
            continue;
        // Exactly one bar per level and page: the first page must not print a repeated bar besides
        // the original one.
        EXPECT_EQ(textsOnPage(*pages, QStringLiteral("ppDBText25"), page), QStringList{"Entradas"});
        EXPECT_EQ(textsOnPage(*pages, QStringLiteral("ppDBText28"), page),
                  QStringList{"Recebimentos"});
        EXPECT_EQ(textsOnPage(*pages, QStringLiteral("ppDBText26"), page), QStringList{"VENDAS"});
    }
    // On a continuation page the bars come above the rows they head.
    double bar = -1, firstRow = 1e9;
    // Pages count from 0 here, so page 1 is the second page, the first on which the bars are a
    // repetition.
    for (const PlacedItem& p : placed(*pages, QStringLiteral("ppDBText28")))
        bar = p.page == 1 ? p.rect.top() : bar;
    // Takes the smallest top on that page, which is the row nearest to the bars.
    for (const PlacedItem& p : placed(*pages, QStringLiteral("ppDBText24")))
        firstRow = p.page == 1 ? std::min(firstRow, p.rect.top()) : firstRow;
    EXPECT_LT(bar, firstRow);
    // The balances are reloaded with every printed fortnight header, all for fortnight 0.
    EXPECT_EQ(sample.reopened(), std::vector<int>(size_t(pages->pageCount()), 0));
}

TEST_F(CashFlowLayoutTest, ValuesPrintWithTheWorkstationSeparatorsBlankWhenZero) {
    // A value put in a day's column and the text expected there; days count from 1.
    struct Case {
        int day;
        double value;
        const char* printed;
    };
    // The cases cover zero, a negative with thousands, millions, a value that rounds to zero, a
    // negative below one and a whole number. 0.004 would read 0,00 with two decimals and so prints
    // blank like a true zero.
    const Case cases[] = {
        {1, 0.0, ""},   {2, -1234.56, "(1.234,56)"}, {3, 1234567.8, "1.234.567,80"},
        {4, 0.004, ""}, {5, -0.5, "(0,50)"},         {6, 7.0, "7,00"}};
    Days days;
    for (const Case& c : cases)
        days[c.day] = c.value;
    sample.addMovement(0, QStringLiteral("Saídas"), 2, QStringLiteral("Pagamentos"), 40,
                       QStringLiteral("FORNECEDORES"), 401, QStringLiteral("MATÉRIA-PRIMA"), days);
    // Day 1 is zero and day 2 negative, to see that the bank block formats its figures like the
    // detail rows.
    sample.addAccount(0, QStringLiteral("1-1"), QStringLiteral("CONTA"), {{1, 0.0}, {2, -10.0}});
    const auto pages = run(true, CashFlowFormat::Analitico);

    const auto row = placed(*pages, QStringLiteral("ppDBText24"));
    ASSERT_EQ(row.size(), 1u);
    const QStringList printed = dayRowTexts(*pages, row.front(), QStringLiteral("DATA"));
    for (const Case& c : cases)
        EXPECT_EQ(printed.at(c.day - 1), QString::fromUtf8(c.printed)) << "day " << c.day;
    // The total adds the stored values, the blank 0.004 included: -1234.56 + 1234567.8 + 0.004 -
    // 0.5 + 7 = 1233339.744, printed with two decimals.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("DBTextTOTAL")), QStringList{"1.233.339,74"});
    // Sums format alike; an empty closing data set prints no closing line.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("DetailData2")), QStringList{"(1.234,56)"});
    // Blank may mean that no item was placed or that one was placed with an empty text; either is
    // accepted.
    EXPECT_TRUE(placed(*pages, QStringLiteral("BancoData1")).empty() ||
                textsOf(*pages, QStringLiteral("BancoData1")) == QStringList{""});
    EXPECT_EQ(textsOf(*pages, QStringLiteral("BancoData2")), QStringList{"(10,00)"});
    EXPECT_TRUE(placed(*pages, QStringLiteral("ppLabel1")).empty());
}

TEST_F(CashFlowLayoutTest, BankBlockRunningOverAPageContinuesWithItsNextAccount) {
    sample.addMovement(0, QStringLiteral("Entradas"), 1, QStringLiteral("Recebimentos"), 20,
                       QStringLiteral("VENDAS"), 201, QStringLiteral("VENDAS À VISTA"),
                       {{1, 100.0}});
    QStringList accounts;
    double total = 0;
    // Seventy accounts with the balances 1 to 70 on day 1, so the block's sum is 70 * 71 / 2 =
    // 2485.
    for (int i = 1; i <= 70; ++i) {
        accounts << QStringLiteral("%1-0").arg(i);
        sample.addAccount(0, accounts.back(), QStringLiteral("CONTA %1").arg(i), {{1, double(i)}});
        total += i;
    }
    sample.addClosing(0, {{1, total - 100.0}});
    const auto pages = run(true, CashFlowFormat::Sintetico);

    const auto numbers = placed(*pages, QStringLiteral("ppDBText1"));
    // All 70 accounts once and in order: a block that began again after the page break would
    // repeat the first ones.
    ASSERT_EQ(textsOf(*pages, QStringLiteral("ppDBText1")), accounts);
    EXPECT_GT(numbers.back().page, numbers.front().page) << "the block needs two pages";
    // The continuation page starts with the fortnight's dates, whose event reloaded the
    // balances without restarting the block.
    EXPECT_EQ(textsOnPage(*pages, QStringLiteral("lbData1"), numbers.back().page),
              QStringList{"01/03/2026"});
    // More than one reload proves that the second page's header did reopen the balances while the
    // block was being printed.
    EXPECT_GT(sample.reopened().size(), 1u);
    EXPECT_EQ(textsOf(*pages, QStringLiteral("ppLabel5")).size(), 1) << "one block title";
    // A single sum over both pages. If the reload restarted the sum, it would cover only the
    // accounts of the last page; if rows were read twice, it would exceed 2.485,00.
    EXPECT_EQ(textsOf(*pages, QStringLiteral("SaldoDataTotal")), QStringList{"2.485,00"});
    // The closing line follows the end of the bank block.
    const auto closing = placed(*pages, QStringLiteral("ppLabel1"));
    ASSERT_EQ(closing.size(), 1u);
    // The closing line has to stand on the page where the block ends, below its last account, and
    // not on the page where the block began.
    EXPECT_EQ(closing.front().page, numbers.back().page);
    EXPECT_GT(closing.front().rect.top(), numbers.back().rect.bottom());
}

TEST_F(CashFlowLayoutTest, HeaderShowsTheRunsTextsAndLoadsTheLogoOnce) {
    fillSmallSample(sample);
    // Set apart from the run's texts, and before the run; the text has to survive the setting of
    // those texts.
    layout.setCompaniesText(QStringLiteral("5 - 12 - 30"));
    const auto pages = run(false, CashFlowFormat::Sintetico);
    const struct {
        const char* element;
        const char* text;
    } expected[] = {
        {"ppLbl_TipoRelatorioAnalitico", "Fluxo de Caixa Realizado Sintético"},
        {"ppLbl_DescricaoEmpresaAnalitico", "5 - 12 - 30"},
        {"Lbl_DescricaoEmpresaLocalAnalitico", "( 01) KAVRO DEMONSTRAÇÃO LTDA"},
        {"Lbl_DataBaseAnalitico", "20/03/2026"},
        {"ppLBL_EspecieAnalitico", "< Todas >"},
        {"ppDBText21", "01/03/2026"},
        {"ppLabel7", "a"},
        {"ppDBText23", "20/03/2026"},
        {"ppNomeUsuarioAnalitico", "Usuário: KAVRO"},
        {"ppLabel10", "TOLVANIX Software"},
    };
    for (const auto& e : expected) {
        // Looks at the first page only and expects each element there exactly once.
        EXPECT_EQ(textsOnPage(*pages, QString::fromLatin1(e.element), 0),
                  QStringList{QString::fromUtf8(e.text)})
            << e.element;
    }
    // The logo prints on every page of the run, although it is loaded just once.
    EXPECT_EQ(placed(*pages, QStringLiteral("ppImageAnalitico")).size(),
              size_t(pages->pageCount()));
    // The total in the text must be the final number of pages, which is known only after the whole
    // report is laid out.
    EXPECT_TRUE(textsOf(*pages, QStringLiteral("ppSystemVariable4"))
                    .contains(QStringLiteral("Página 1 de %1").arg(pages->pageCount())));

    // A later run in the same window keeps the logo it has; a base date with a time shows it.
    CashFlowRunTexts texts = sampleRunTexts(sample, QStringLiteral("Analítico"));
    texts.baseDate = QDateTime(QDate(2026, 3, 20), QTime(14, 30));
    // The steps are called one by one, since the fixture's run() would put the sample's own texts
    // back and lose the changed base date.
    layout.setRunTexts(texts);
    layout.applyFormatOptions(true, CashFlowFormat::Analitico);
    const auto again = layout.ppReport().generate();
    // Still one call after two generated runs: the second used the image kept from the first.
    EXPECT_EQ(logoReads, 1);
    EXPECT_FALSE(placed(*again, QStringLiteral("ppImageAnalitico")).empty());
    EXPECT_EQ(textsOnPage(*again, QStringLiteral("Lbl_DataBaseAnalitico"), 0),
              QStringList{"20/03/2026 14:30:00"});
    EXPECT_EQ(textsOnPage(*again, QStringLiteral("ppLbl_TipoRelatorioAnalitico"), 0),
              QStringList{"Fluxo de Caixa Realizado Analítico"});
    // The options of the earlier run do not linger: landscape, day columns and items back.
    EXPECT_EQ(again->page(0).size, QSizeF(297, 210));
    EXPECT_EQ(textsOnPage(*again, QStringLiteral("lbData1"), 0), QStringList{"01/03/2026"});
    EXPECT_FALSE(placed(*again, QStringLiteral("Shape8")).empty());
    EXPECT_FALSE(placed(*again, QStringLiteral("ppDBText24")).empty());
    EXPECT_TRUE(placed(*again, QStringLiteral("ppDBText27")).empty());
}

// Builds its own layout instead of using the fixture, whose logo callback succeeds.
TEST(CashFlowLayoutLogo, AFailingLogoLeavesTheImageEmptyAndIsNotTriedAgain) {
    CashFlowSample sample(QDate(2026, 3, 1), QDate(2026, 3, 2));
    sample.addMovement(0, QStringLiteral("Entradas"), 1, QStringLiteral("Manual"), 20,
                       QStringLiteral("VENDAS"), 201, QStringLiteral("VENDAS"), {{1, 1.0}});
    int reads = 0;
    CashFlowLayout layout(sample.sources(), {[&reads]() -> std::optional<QImage> {
                                                 // Counted before the throw, so the failed attempt is
                                                 // included in the number checked at the end.
                                                 ++reads;
                                                 throw std::runtime_error("logo não pôde ser lido");
                                             },
                                             [] { return QStringLiteral("KAVRO"); }});
    // Without an initial date from the window the dates count from the movements' period.
    CashFlowRunTexts texts = sampleRunTexts(sample, QStringLiteral("Sintético"));
    // With a null date the headings must fall back on the period of the movements, which starts on
    // 01/03; the second column is then 02/03/2026.
    texts.initialDate = QDateTime();
    layout.setRunTexts(texts);
    layout.applyFormatOptions(true, CashFlowFormat::Sintetico);
    // Both runs use the same layout, which shows that the failure is remembered and that the
    // report still prints without the logo.
    for (int run = 0; run < 2; ++run) {
        const auto pages = layout.ppReport().generate();
        EXPECT_TRUE(placed(*pages, QStringLiteral("ppImageAnalitico")).empty());
        // The second run must print 1,00 again; a sum carried over from the first would give 2,00.
        EXPECT_EQ(textsOf(*pages, QStringLiteral("DetailDataTotal")), QStringList{"1,00"});
        EXPECT_EQ(textsOf(*pages, QStringLiteral("lbData2")), QStringList{"02/03/2026"});
    }
    EXPECT_EQ(reads, 1);
}

// The format options reach every element that the day columns alone print, and only those: each
// of the report's elements, the balance blocks' included, is checked against the rule's names.
TEST(CashFlowLayoutFormatOptions, DaySwitchReachesExactlyTheDayColumnElements) {
    // No rows are added, because the test reads the visibility of the elements themselves and
    // generates no pages.
    CashFlowSample sample(QDate(2026, 3, 1), QDate(2026, 3, 20));
    CashFlowLayout layout(sample.sources(), {[] { return std::optional<QImage>(); },
                                             [] { return QStringLiteral("KAVRO"); }});
    for (const FormatChoice& c : kFormatChoices) {
        SCOPED_TRACE(testing::Message() << "days " << c.days << " format " << int(c.format));
        // From the opposite choice, so that every element has to change.
        layout.applyFormatOptions(!c.days, c.format == CashFlowFormat::Sintetico
                                               ? CashFlowFormat::Analitico
                                               : CashFlowFormat::Sintetico);
        layout.applyFormatOptions(c.days, c.format);
        int dayElements = 0;
        // Goes through the bands of the report instead of a list of names, so a newly added
        // element is checked too and must follow the rule or be named below.
        for (const report::Band* band : layout.ppReport().bands()) {
            band->forEachElement([&](const report::Element& element) {
                const QString name = element.name();
                // Visible unless a rule below says otherwise. This holds for ppDBText24 in
                // Sintético as well: it does not print there, yet its own switch is expected to
                // stay on.
                bool expected = true;
                if (kDayColumnElement.match(name).hasMatch()) {
                    // The count shows that the pattern found the full set, 30 + 120 = 150
                    // elements. Without it, a column missing from the report would go unnoticed.
                    ++dayElements;
                    expected = c.days;
                } else if (name == QStringLiteral("ppDBText27")) {
                    expected = c.format == CashFlowFormat::Sintetico;
                } else if (name == QStringLiteral("ppGraficoSaldoFinal")) {
                    // Expected to stay hidden in all three choices.
                    expected = false;
                }
                EXPECT_EQ(element.isVisible(), expected) << name.toStdString();
            });
        }
        // 30 shapes, and 15 of each of the eight day-column rows.
        EXPECT_EQ(dayElements, 30 + 8 * 15);
    }
}

// Allowed difference in mm for distances that span more than one band, ten times that for a single
// element's position.
constexpr double kLayoutTolerance = 0.1;

TEST_F(CashFlowLayoutTest, ClassificationGroupHeaderKeepsItsDesignedHeight) {
    fillSmallSample(sample);
    const auto pages = run(true, CashFlowFormat::Analitico);

    // The group's name sits 0.794 into its 5.556 mm header, the first item 0.265 into the
    // detail band that follows; the header's rule must not push the detail down.
    const auto headers = placed(*pages, QStringLiteral("ppDBText26"));
    // Five groups in each of two fortnights.
    ASSERT_EQ(headers.size(), 10u);
    for (const PlacedItem& header : headers) {
        SCOPED_TRACE(header.text.toStdString());
        const auto firstItem = nextBelow(*pages, QStringLiteral("ppDBText24"), header);
        ASSERT_TRUE(firstItem.has_value());
        // From the name's top to the header's lower edge, then into the detail: 5.556 - 0.794 +
        // 0.265 = 5.027 mm. A header that grew to make room for its rule would increase this
        // distance.
        EXPECT_NEAR(firstItem->rect.top() - header.rect.top(), 5.556 - 0.794 + 0.265,
                    kLayoutTolerance);
    }
    // Its rule stays inside it, above the detail.
    for (const PlacedItem& rule : placed(*pages, QStringLiteral("ppLine9"))) {
        const auto below = nextBelow(*pages, QStringLiteral("ppDBText24"), rule);
        ASSERT_TRUE(below.has_value());
        EXPECT_LT(rule.rect.bottom(), below->rect.top());
    }
}

TEST_F(CashFlowLayoutTest, BankBlockStartingAPageOfItsOwnKeepsItsOffset) {
    // Five group lines under one origin, then a bank block of 40 accounts (about 150 mm) that
    // no longer fits below them and moves, whole, to the next page.
    const char* groups[] = {"VENDAS", "SERVIÇOS", "ALUGUÉIS", "JUROS", "OUTRAS"};
    // The group and item numbers grow with g, giving 20 to 24 and 200 to 204, so the five
    // movements form five separate group lines.
    for (int g = 0; g < 5; ++g) {
        sample.addMovement(0, QStringLiteral("Entradas"), 1, QStringLiteral("Recebimentos"), 20 + g,
                           QString::fromUtf8(groups[g]), 200 + g, QStringLiteral("ITEM"),
                           {{1, 100.0 + g}});
    }
    for (int i = 1; i <= 40; ++i)
        sample.addAccount(0, QStringLiteral("%1-0").arg(i), QStringLiteral("CONTA %1").arg(i),
                          {{1, double(i)}});
    const auto pages = run(true, CashFlowFormat::Sintetico);

    const auto title = placed(*pages, QStringLiteral("ppShapeBanco"));
    ASSERT_EQ(title.size(), 1u);
    // The title must be on the second page. Were it on the first, the distance checked below would
    // be measured from dates on another page.
    ASSERT_EQ(title.front().page, 1) << "the block moved to a page of its own";
    // No group line may follow onto this page, otherwise the block would not stand directly below
    // the dates.
    EXPECT_TRUE(textsOnPage(*pages, QStringLiteral("ppDBText27"), 1).isEmpty());
    // On that page: the fortnight's dates (their bar 0.265 into a 4.498 mm header), the block
    // 1.912 below them as in its band, its bar 0.346 into its title.
    const auto dates = placed(*pages, QStringLiteral("ppShapeQuinzena"));
    const auto datesOnPage =
        std::find_if(dates.begin(), dates.end(), [](const PlacedItem& p) { return p.page == 1; });
    ASSERT_NE(datesOnPage, dates.end());
    // Measured from bar to bar: back to the header's top (-0.265), through the header (4.498), the
    // block's offset (1.912) and its bar's own (0.346), together 6.491 mm.
    EXPECT_NEAR(title.front().rect.top() - datesOnPage->rect.top(), -0.265 + 4.498 + 1.912 + 0.346,
                kLayoutTolerance);
}

TEST_F(CashFlowLayoutTest, LongNamesAndWideFiguresStayInTheirColumns) {
    const QString longName = QStringLiteral("BANCO DO BRASIL - CONTA EM DÓLAR");
    sample.addMovement(0, QStringLiteral("Entradas"), 1, QStringLiteral("Recebimentos"), 20,
                       QStringLiteral("VENDAS"), 201, QStringLiteral("VENDAS"), {{1, 1.0}});
    // Two neighbouring columns get figures that differ by one digit, so that one fits its column
    // at the normal size and the other does not.
    sample.addAccount(0, QStringLiteral("1-0"), longName, {{14, -1234567.89}, {15, -12345678.9}});
    const auto pages = run(true, CashFlowFormat::Sintetico);
    const report::TextMeasurer measurer;
    // Measures a text in the font it was printed with, so a reduced size is taken into account.
    auto widthOf = [&](const report::PageItem& item) {
        return measurer.textWidth(pages->fonts().at(size_t(item.font)), item.text);
    };

    // The name prints whole in a smaller size rather than cut mid-word, within its field's end
    // (14.800 + 32.191 from the margin), before column 1.
    const auto names = pages->findItems(QStringLiteral("ppDBText31"));
    ASSERT_EQ(names.size(), 1u);
    const report::PageItem& name = *names.front().second;
    // The field ends at 18 + 46.991 = 64.991 mm and column 1 starts at 66.326, which leaves 1.335
    // mm between the name and the first figure.
    EXPECT_NEAR(name.rect.right(), kLeftMargin + 46.991, kTolerance);
    EXPECT_LT(name.rect.right(), kLeftMargin + 48.326);
    EXPECT_EQ(name.text, longName);
    // Below 5 points means that the name was made smaller; together with the unchanged text it
    // rules out both cutting and overflowing.
    EXPECT_LT(pages->fonts().at(size_t(name.font)).pointSize, 5.0);
    EXPECT_LE(widthOf(name), name.rect.width() + 0.001);

    // Figures keep every digit: one that does not fit its column prints smaller.
    struct Figure {
        const char* element;
        const char* text;
        bool smaller;
    };
    for (const Figure& f : {Figure{"BancoData14", "(1.234.567,89)", false},
                            Figure{"BancoData15", "(12.345.678,90)", true}}) {
        SCOPED_TRACE(f.element);
        const auto items = pages->findItems(QString::fromUtf8(f.element));
        ASSERT_EQ(items.size(), 1u);
        const report::PageItem& figure = *items.front().second;
        EXPECT_EQ(figure.text, QString::fromUtf8(f.text));
        EXPECT_LE(widthOf(figure), figure.rect.width() + 0.001);
        // Compares two booleans, so it also fails when the figure that fits is made smaller
        // without need.
        EXPECT_EQ(pages->fonts().at(size_t(figure.font)).pointSize < 5.0, f.smaller);
    }
}

TEST_F(CashFlowLayoutTest, EveryTextFitsItsBoxInEveryFormat) {
    fillSmallSample(sample);
    // Adds a long name and a wide figure to the small sample, so that texts which have to shrink
    // are among those measured.
    sample.addAccount(0, QStringLiteral("9-9"), QStringLiteral("BANCO DO BRASIL - CONTA EM DÓLAR"),
                      {{15, -12345678.9}});
    const report::TextMeasurer measurer;
    for (const FormatChoice& f : kFormatChoices) {
        // Numbers the choice in a failure message: the format counts double and the day columns
        // add one, so the choices get different numbers.
        SCOPED_TRACE(int(f.format) * 2 + int(f.days));
        const auto pages = run(f.days, f.format);
        for (const report::Page& page : pages->pages()) {
            for (const report::PageItem& item : page.items) {
                // Other kinds of items carry no text to measure.
                if (item.kind != report::ItemKind::Text)
                    continue;
                // Page numbers included: they are filled in after layout.
                EXPECT_LE(measurer.textWidth(pages->fonts().at(size_t(item.font)), item.text),
                          item.rect.width() + 0.001)
                    << item.element.toStdString() << ": " << item.text.toStdString();
            }
        }
    }
}

} // namespace

// The test is outside the unnamed namespace but can still use its fixture and constants, which are
// visible to the rest of the same source file.
TEST_F(CashFlowLayoutTest, OutlineListsFortnightsThenTheirTypesAndOriginsBanksAndClosingLine) {
    fillSmallSample(sample);
    const auto pages = run(true, CashFlowFormat::Analitico);
    const auto& outline = pages->outline();
    std::vector<int> levels;
    QStringList texts;
    for (const report::OutlineEntry& entry : outline) {
        levels.push_back(entry.level);
        texts << entry.text;
    }
    // Per fortnight: its type bars, each with its origin bars; then its bank block and its
    // closing line.
    const std::vector<int> fortnight{0, 1, 2, 2, 1, 2, 2, 1, 1};
    // The pattern of nine levels appears once per fortnight, so the outline has 18 entries and the
    // second fortnight starts at index 9.
    std::vector<int> expected = fortnight;
    expected.insert(expected.end(), fortnight.begin(), fortnight.end());
    // Asserted, not just expected, because the lines below index the outline up to entry 9 and
    // rely on this order.
    ASSERT_EQ(levels, expected) << texts.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(outline[0].text, QStringLiteral("Quinzena 1: 01/03/2026 a 15/03/2026"));
    EXPECT_EQ(outline[7].text, QStringLiteral("Banco"));
    EXPECT_EQ(outline[8].text, QStringLiteral("Saldo Final"));
    EXPECT_EQ(outline[9].text, QStringLiteral("Quinzena 2: 16/03/2026 a 30/03/2026"));
    EXPECT_LT(outline[0].page, outline[9].page);
    // Each entry is where its header prints: the fortnight's dates, the type and origin bars,
    // the bank block's title and the closing line's caption.
    struct Header {
        // The element that prints the entry's text, or for a fortnight its first date.
        const char* element;
        double offset; // of the element in its band
    };
    // Indexed by the entry's level: 0 is the fortnight, 1 the type and 2 the origin.
    const Header byLevel[] = {{"lbData1", 1.058}, {"ppDBText25", 0.265}, {"ppDBText28", 2.086}};
    const Header bank{"ppLabel5", 0.352};
    const Header closing{"ppLabel1", 3.166};
    for (const report::OutlineEntry& entry : outline) {
        // The text is tested before the level, because the bank block and the closing line are on
        // level 1 like the types and would otherwise be looked for at ppDBText25.
        const Header& header = entry.text == QLatin1String("Banco")         ? bank
                               : entry.text == QLatin1String("Saldo Final") ? closing
                                                                            : byLevel[entry.level];
        const auto there = placed(*pages, QString::fromLatin1(header.element));
        // An entry's top is that of its band, so the element must be on the same page and lower by
        // its offset; for the bank title that is the entry's top plus 0.352 mm.
        const auto at = std::find_if(there.begin(), there.end(), [&](const PlacedItem& p) {
            return p.page == entry.page &&
                   std::abs(p.rect.top() - entry.top - header.offset) < kTolerance;
        });
        // Must stop here when nothing matches, since the lines below read the item found.
        ASSERT_NE(at, there.end()) << entry.text.toStdString();
        // Below the fortnights the entry repeats the printed text. A fortnight's entry only
        // contains it: 01/03/2026 stands inside "Quinzena 1: 01/03/2026 a 15/03/2026".
        if (entry.level > 0)
            EXPECT_EQ(at->text, entry.text);
        else
            EXPECT_TRUE(entry.text.contains(at->text)) << entry.text.toStdString();
    }
}
