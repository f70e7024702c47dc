// Every page of the cash-flow report in each of its formats, dumped as text (texts, fonts and
// boxes in mm) and compared with the files under tests/reports/golden/, on each driver: a layout
// change shows as a diff of the pages it moves. When the change is intended, rewrite the files
// with KAVRO_UPDATE_GOLDEN=1 (README, Tests); the SQLite case writes them, the PostgreSQL case
// always compares, so both drivers must print the same pages.
#include "CashFlowDriverTest.h"
#include "GoldenFile.h"
#include "PageDump.h"
#include "report/FontStyle.h"
#include "report/Report.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

using kavro::test::TestDriver;

struct Format {
    const char* file;
    CashFlowFormat format;
    bool days;
    const char* title;
};

const Format formats[] = {
    {"cashflow-sintetico.txt", CashFlowFormat::Sintetico, false,
     "Sintético without day columns (portrait)"},
    {"cashflow-sintetico-dias.txt", CashFlowFormat::Sintetico, true,
     "Sintético with day columns (landscape)"},
    {"cashflow-analitico.txt", CashFlowFormat::Analitico, true, "Analítico (landscape)"},
};

class CashFlowGoldenTest : public kavro::test::CashFlowRunTestBase {};

TEST_P(CashFlowGoldenTest, EveryPageOfEachFormatIsAsItsGoldenFile) {
    // The boxes of fitted texts follow the metrics of the font the report's Arial maps to:
    // without it every such box would differ, so say so rather than show the diff.
    const QString family = report::installedFamily(QStringLiteral("Arial"));
    ASSERT_EQ(QFontInfo(QFont(family)).family(), family)
        << "the font is missing: scripts/setup installs it (fonts-liberation)";
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        const CashFlowRun::Preparation prepared =
            run_->prepare(kavro::test::march(f.format, f.days));
        ASSERT_TRUE(prepared.ready()) << prepared.message.toStdString();
        const auto pages = run_->ppReport().generate();
        run_->finish();

        // The print time is the one text that changes from run to run.
        const QString dump = QStringLiteral("# %1; the fixture database, 01/03/2026 to "
                                            "16/03/2026, base date 31/03/2026\n")
                                 .arg(QString::fromUtf8(f.title)) +
                             report::test::dumpPages(*pages, {QStringLiteral("ppSystemVariable3")});
        kavro::test::expectMatchesGolden(
            dump, QStringLiteral(KAVRO_GOLDEN_DIR "/") + QString::fromLatin1(f.file),
            GetParam() == TestDriver::Sqlite ? kavro::test::GoldenUpdate::Allowed
                                             : kavro::test::GoldenUpdate::CompareOnly,
            QStringLiteral("page "));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowGoldenTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

// The diff a mismatch prints: the changed lines with their context, nothing for equal texts.
TEST(GoldenFileDiff, ShowsTheChangedLinesWithTheirContext) {
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QString::number(i);
    const QString golden = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    EXPECT_TRUE(kavro::test::lineDiff(golden, golden).isEmpty());

    lines[2] = QStringLiteral("three");
    lines << QStringLiteral("21");
    const QString now = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    EXPECT_EQ(kavro::test::lineDiff(golden, now),
              QStringLiteral("@@ -1,6 +1,6 @@\n 1\n 2\n-3\n+three\n 4\n 5\n 6\n"
                             "@@ -18,4 +18,5 @@\n 18\n 19\n 20\n+21\n "));
    // Each hunk names the section it is in.
    EXPECT_TRUE(kavro::test::lineDiff(golden, now, QStringLiteral("1"))
                    .startsWith(QStringLiteral("@@ -1,6 +1,6 @@ 1\n")));
    EXPECT_TRUE(kavro::test::lineDiff(golden, now, QStringLiteral("1"))
                    .contains(QStringLiteral("@@ -18,4 +18,5 @@ 18\n")));
}

} // namespace
