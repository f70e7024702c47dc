/*
 * Checks how numbers and other values turn into printed text. A parameter table runs patterns with
 * Brazilian separators, a second test switches locales on one format object, and a third covers
 * valueText, which also takes integers, dates, plain text and nulls.
 */
#include "report/NumberFormat.h"

#include <QDate>
#include <gtest/gtest.h>

namespace report {
namespace {

struct FormatCase {
    const char* pattern;
    double value;
    const char* expected;
};

class NumberFormatTest : public ::testing::TestWithParam<FormatCase> {};

// The locale is passed explicitly, so these results do not depend on the settings of the machine
// that runs the test.
TEST_P(NumberFormatTest, FormatsWithTheWorkstationSeparators) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(NumberFormat(QString::fromUtf8(c.pattern))
                  .format(c.value, QLocale(QLocale::Portuguese, QLocale::Brazil)),
              QString::fromUtf8(c.expected));
}

// A pattern has up to three sections split by semicolons: positive, negative and zero. Rounding
// comes before grouping, so 999.999 becomes 1.000,00. Padding zeros are grouped too: 1234 under
// seven zeros gives 0.001.234. Without a zero before the point the integer part stays empty, as in
// ",25".
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormatTest,
    ::testing::Values(
        FormatCase{"#,0.00;(#,0.00)", 1234.56, "1.234,56"},
        FormatCase{"#,0.00;(#,0.00)", -1234.56, "(1.234,56)"},
        FormatCase{"#,0.00;(#,0.00)", 1234567.891, "1.234.567,89"},
        FormatCase{"#,0.00;(#,0.00)", -0.5, "(0,50)"},
        FormatCase{"#,0.00;(#,0.00)", 999.999, "1.000,00"},
        FormatCase{"#,0.00;(#,0.00)", 0.0, "0,00"}, FormatCase{"#,0.00", -1234.5, "-1.234,50"},
        FormatCase{"0.##", 2.5, "2,5"}, FormatCase{"#.##", 0.25, ",25"},
        FormatCase{"000", 7, "007"}, FormatCase{"#,0.00;(#,0.00);'zero'", 0.0, "zero"},
        FormatCase{"R$ #,0.00", 10, "R$ 10,00"}, FormatCase{"0 %", 12, "12 %"},
        FormatCase{"#,000000", 42, "000.042"}, FormatCase{"#,0000000", 1234, "0.001.234"},
        FormatCase{"#,0", 123456789, "123.456.789"}, FormatCase{"#,0.00", 0.004, "0,00"}));

TEST(NumberFormatLocaleTest, EachCallUsesTheSeparatorsOfItsOwnLocale) {
    const NumberFormat money("#,0.00");
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(money.format(1234.5, brazil), "1.234,50");
    EXPECT_EQ(money.format(1234.5, us), "1,234.50");
    // Repeats the first call after the US one, so separators remembered from an earlier call would
    // show up here.
    EXPECT_EQ(money.format(1234.5, brazil), "1.234,50");
}

TEST(ValueTextTest, ZeroPrintsBlankWhenAskedAndOtherTypesReadNaturally) {
    const NumberFormat money("#,0.00;(#,0.00)");
    EXPECT_EQ(valueText(0.0, money, true), "");
    EXPECT_EQ(valueText(0.001, money, true), ""); // shows as zero at two decimals
    EXPECT_EQ(valueText(0.0, money, false), "0,00");
    // The blank-zero flag touches only values that print as zero; -42 keeps its negative section.
    EXPECT_EQ(valueText(-42.0, money, true), "(42,00)");
    EXPECT_EQ(valueText(qint64(0), NumberFormat(), true), "");
    // A default format adds no grouping, so 1234 stays plain, while 2.5 still gets the decimal
    // comma.
    EXPECT_EQ(valueText(qint64(1234), NumberFormat(), false), "1234");
    EXPECT_EQ(valueText(2.5, NumberFormat(), false), "2,5");
    EXPECT_EQ(valueText(QVariant(), money, false), "");
    EXPECT_EQ(valueText(QDate(2026, 12, 14), money, false), "14/12/2026");
    EXPECT_EQ(valueText(QDateTime(QDate(2026, 12, 14), QTime(9, 5)), money, false),
              "14/12/2026 09:05:00");
    EXPECT_EQ(valueText(QString("texto"), money, true), "texto");
}

} // namespace
} // namespace report
