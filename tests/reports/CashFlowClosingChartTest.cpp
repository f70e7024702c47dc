// The optional page with the chart of the closing line at the end of each fortnight of the
// printed report, on the hand-made finance database.
#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "report/PageModel.h"
#include "report/Report.h"
#include "reports/CashFlowRun.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

// Every item of the chart page, drawn point or text, carries this one element name, so the test
// tells them apart by item kind.
const QString kChart = QStringLiteral("ppGraficoSaldoFinal");

class CashFlowClosingChartTest : public kavro::test::CashFlowRunTestBase {};

// Generates the same prepared run twice, with the option off and then on, and compares the chart's
// points with the closing line's data set instead of fixed figures.
TEST_P(CashFlowClosingChartTest, EndsEachFortnightWithTheClosingLineWhenAskedFor) {
    for (const bool days : {true, false}) {
        SCOPED_TRACE(days ? "with day columns" : "without day columns");
        CashFlowRunParameters p;
        p.dataInicial = QDate(2026, 3, 1);
        // Sixteen days fill the first fortnight and open a second with one day, hence two closing
        // lines. The second chart still spans 15 days, up to 30/03.
        p.dataFinal = QDate(2026, 3, 16);
        p.dataBase = QDate(2026, 3, 31);
        p.especie = QStringLiteral("0");
        p.format = CashFlowFormat::Sintetico;
        p.showDayColumns = days;
        ASSERT_TRUE(run_->prepare(p).ready());
        EXPECT_FALSE(run_->layout().closingChartPage());
        EXPECT_TRUE(run_->ppReport().generate()->findItems(kChart).empty());

        run_->layout().setClosingChartPage(true);
        const auto pages = run_->ppReport().generate();
        // The generated pages are already held in their own model, so the option can go back at
        // once. The next pass expects it to be off.
        run_->layout().setClosingChartPage(false);

        // Each fortnight: its closing line, then a page of its own with the chart.
        const auto closings = pages->findItems(QStringLiteral("ppLabel1"));
        ASSERT_EQ(closings.size(), 2u);
        for (int q = 0; q < 2; ++q) {
            SCOPED_TRACE(q);
            const int closingPage = closings[size_t(q)].first;
            const int chartPage = closingPage + 1;
            // Page numbers count from 0, so a closing line on the last page would leave no chart
            // page to read; the assertion stops before that access.
            ASSERT_LT(chartPage, pages->pageCount());
            std::vector<QPointF> points;
            QString title;
            for (const report::PageItem& item : pages->page(chartPage).items) {
                if (item.element == QStringLiteral("ppLabel1") ||
                    item.element == QStringLiteral("ppDBText31"))
                    ADD_FAILURE() << "the chart shares its page with the balances";
                if (item.element != kChart)
                    continue;
                if (item.kind == report::ItemKind::Ellipse)
                    points.push_back(item.rect.center());
                // Only the first non-empty text counts as the title; later texts of the chart are
                // ignored.
                if (item.kind == report::ItemKind::Text && title.isEmpty())
                    title = item.text;
            }
            EXPECT_EQ(title, q == 0 ? QStringLiteral("Saldo Final de 01/03/2026 a 15/03/2026")
                                    : QStringLiteral("Saldo Final de 16/03/2026 a 30/03/2026"));

            // One point per day of the closing line, higher on the page for a higher balance.
            run_->reopenBalances(q);
            run_->openWantedBalances();
            // This data set holds one fortnight at a time, so it must be opened for fortnight q
            // before its columns are compared with that chart's points.
            const dbe::Query& closing = *run_->dataSets().Q_SaldoFinal;
            ASSERT_EQ(points.size(), 15u);
            for (int i = 0; i < 15; ++i) {
                // Points are taken in item order, which must run from left to right. The last one
                // has no successor and is compared with a bound beyond the page.
                EXPECT_LT(points[size_t(i)].x(), i < 14 ? points[size_t(i + 1)].x() : 1e9);
                for (int j = 0; j < 15; ++j) {
                    const double a =
                        closing.fieldByName(QStringLiteral("DATA_%1").arg(i + 1)).asFloat();
                    const double b =
                        closing.fieldByName(QStringLiteral("DATA_%1").arg(j + 1)).asFloat();
                    // Page y grows downwards, so the higher balance needs the smaller y. Balances
                    // within half a cent, such as 691.67 on two days, are not compared; any other
                    // pair is checked once, from its higher day.
                    if (a > b + 0.005) {
                        EXPECT_LT(points[size_t(i)].y(), points[size_t(j)].y())
                            << "day " << i + 1 << " against day " << j + 1;
                    }
                }
            }
        }
        run_->finish();
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowClosingChartTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
