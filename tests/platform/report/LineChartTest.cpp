/*
 * Feeds a line chart one record of values, runs the report and checks what lands on the page by
 * item kind: text, rectangle, line and ellipse. The fixture builds the report and filters the
 * chart's items, so each test states its expectation as texts, counts and positions. The cases
 * cover a series with no values, the value axis with its labels, and a missing value in the middle
 * of a series. The axis test takes its series and expected labels from a parameter table.
 */
#include "report/LineChart.h"

#include "LayoutFixture.h"

namespace report::test {
namespace {

class LineChartTest : public LayoutFixture {
protected:
    // One record whose fields D1..Dn hold the series; the chart fills a 60 mm detail band.
    std::shared_ptr<const PageSet> chartOf(const std::vector<QVariant>& series,
                                           const QStringList& categories = {}) {
        QStringList fields;
        // Fields are numbered from 1 in series order, so the chart's points follow the order of
        // the vector: a series of three gives D1, D2, D3.
        for (size_t i = 0; i < series.size(); ++i)
            fields << QStringLiteral("D%1").arg(i + 1);
        makeData(fields, {series});
        report.detail().setHeight(60);
        auto& chart = addElement<LineChart>(report.detail(), "chart", 0, 0, 150, 60);
        chart.setTitle("Saldo");
        chart.setPipeline(data.get());
        chart.setFields(fields);
        chart.setCategories(categories);
        chart.setLineColor(kSeries);
        return generate();
    }

    // Keeps the order in which the page set reports the items, which the tests rely on when they
    // index markers by point. The pointers are not owned, so callers hold the page set while they
    // use them.
    static std::vector<const PageItem*> itemsOf(const PageSet& pages, ItemKind kind) {
        std::vector<const PageItem*> out;
        for (const auto& [page, item] : pages.findItems("chart")) {
            if (item->kind == kind)
                out.push_back(item);
        }
        return out;
    }
    static QStringList textsOf(const PageSet& pages) {
        QStringList out;
        for (const PageItem* item : itemsOf(pages, ItemKind::Text))
            out << item->text;
        return out;
    }
    // Tells the joins of the series from other lines of the chart by colour alone, so kSeries must
    // differ from whatever the chart uses for its axis and grid.
    static int seriesLines(const PageSet& pages) {
        int n = 0;
        for (const PageItem* item : itemsOf(pages, ItemKind::Line))
            n += item->color == kSeries ? 1 : 0;
        return n;
    }

    static inline const QColor kSeries{0x10, 0x20, 0x30};
};

TEST_F(LineChartTest, ASeriesWithoutValuesDrawsTheTitleAndTheFrameOnly) {
    const auto pages = chartOf({QVariant(), QVariant()});
    EXPECT_EQ(textsOf(*pages), QStringList({"Saldo"}));
    EXPECT_EQ(itemsOf(*pages, ItemKind::Rectangle).size(), 1u);
    EXPECT_TRUE(itemsOf(*pages, ItemKind::Line).empty());
    EXPECT_TRUE(itemsOf(*pages, ItemKind::Ellipse).empty());
}

struct AxisCase {
    const char* name;
    std::vector<QVariant> series;
    QStringList labels; // bottom to top
};

class LineChartAxisTest : public LineChartTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(LineChartAxisTest, TheValueAxisRunsInWholeStepsAroundTheValues) {
    const AxisCase& c = GetParam();
    const auto pages = chartOf(c.series);
    // Compares the whole list, so a missing, extra or reordered label fails: the title comes
    // first, then the axis from bottom to top.
    EXPECT_EQ(textsOf(*pages), QStringList({"Saldo"}) + c.labels);
    const auto markers = itemsOf(*pages, ItemKind::Ellipse);
    // Stops here on a wrong count, because the loop below indexes markers and values together.
    ASSERT_EQ(markers.size(), c.series.size());
    // Higher values sit higher on the page; equal values at one height.
    for (size_t i = 1; i < markers.size(); ++i) {
        const double before = c.series[i - 1].toDouble();
        const double now = c.series[i].toDouble();
        if (before == now)
            EXPECT_DOUBLE_EQ(markers[i]->rect.center().y(), markers[i - 1]->rect.center().y());
        else
            EXPECT_EQ(markers[i]->rect.center().y() < markers[i - 1]->rect.center().y(),
                      now > before);
    }
}

// The axis ends on whole steps that enclose the values: -3 to 7 in steps of 2 runs from -4 to 8.
// Equal values span no range, so 5 gets an axis from 4 to 6 in halves. Negative labels stand in
// parentheses.
INSTANTIATE_TEST_SUITE_P(
    Series, LineChartAxisTest,
    ::testing::Values(
        AxisCase{"Flat", {5.0, 5.0, 5.0}, {"4,00", "4,50", "5,00", "5,50", "6,00"}},
        AxisCase{"AcrossZero",
                 {-3.0, 7.0},
                 {"(4,00)", "(2,00)", "0,00", "2,00", "4,00", "6,00", "8,00"}},
        // Summed tenths miss zero by a rounding error; the tick is still labelled zero.
        AxisCase{"TenthsAcrossZero",
                 {-0.25, 0.25},
                 {"(0,30)", "(0,20)", "(0,10)", "0,00", "0,10", "0,20", "0,30"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LineChartTest, AMissingValueBreaksTheLineAndKeepsItsSlotAndLabel) {
    const auto pages =
        chartOf({10.0, QVariant(), 30.0, 20.0, 25.0}, {"01", "02", "03", "04", "05"});
    const auto markers = itemsOf(*pages, ItemKind::Ellipse);
    ASSERT_EQ(markers.size(), 4u);
    // Only 30-20 and 20-25 are joined: no line leads into or out of the gap.
    EXPECT_EQ(seriesLines(*pages), 2);
    // Every point keeps its own slot: the gap leaves an empty slot between the first two markers.
    const double slot = markers[2]->rect.center().x() - markers[1]->rect.center().x();
    // Markers 0 to 3 belong to points 1, 3, 4 and 5. Markers 1 and 2 are neighbours and give the
    // width of one slot, while markers 0 and 1 lie two slots apart.
    EXPECT_NEAR(markers[1]->rect.center().x() - markers[0]->rect.center().x(), 2 * slot, 1e-9);
    const QStringList texts = textsOf(*pages);
    for (const char* category : {"01", "02", "03", "04", "05"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(category))) << category;
}

} // namespace
} // namespace report::test
