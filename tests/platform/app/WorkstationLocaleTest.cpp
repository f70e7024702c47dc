/*
 * Tests which separators numbers are printed with: those of the workstation's locale, or Brazilian
 * ones when that locale is the plain C locale. The first test asks for the number locale directly,
 * and the others change the process default and look at what a default QLocale prints.
 */
#include "app/WorkstationLocale.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Puts the process's default locale back however the test ends.
class DefaultLocale : public ::testing::Test {
protected:
    ~DefaultLocale() override { QLocale::setDefault(saved_); }

private:
    // A default-constructed QLocale copies the current default, so this holds the value from
    // before the test body ran.
    QLocale saved_;
};

TEST(WorkstationLocale, NumbersTakeTheWorkstationsSeparatorsOrBrazilianOnesWithoutALocale) {
    struct Case {
        QLocale workstation;
        const char* money; // 6616.7 with two decimals and grouping
    };
    const Case cases[] = {
        {QLocale::c(), "6.616,70"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "6,616.70"},
        {QLocale(QLocale::German, QLocale::Germany), "6.616,70"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "6.616,70"},
    };
    for (const Case& c : cases) {
        const QLocale numbers = app::numberLocaleFor(c.workstation);
        EXPECT_EQ(numbers.toString(6616.7, 'f', 2), QString::fromUtf8(c.money))
            << c.workstation.name().toStdString();
        EXPECT_EQ(app::namesNoLocale(c.workstation), c.workstation.language() == QLocale::C);
    }
}

TEST_F(DefaultLocale, UnderTheCLocaleTheProcessPrintsBrazilianSeparators) {
    QLocale::setDefault(QLocale::c());
    // Checks the starting point: without grouping here, the change below is proved to come from
    // the call.
    ASSERT_EQ(QLocale().toString(6616.7, 'f', 2), QStringLiteral("6616.70"));

    EXPECT_TRUE(app::useWorkstationNumberLocale());

    EXPECT_EQ(QLocale().toString(6616.7, 'f', 2), QStringLiteral("6.616,70"));
    EXPECT_EQ(QLocale().toString(-1234567.891, 'f', 2), QStringLiteral("-1.234.567,89"));
    // The default is no longer the C locale after the first call, so the second has nothing to
    // change.
    EXPECT_FALSE(app::useWorkstationNumberLocale()) << "applied once";
}

TEST_F(DefaultLocale, AWorkstationLocaleIsKept) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    EXPECT_FALSE(app::useWorkstationNumberLocale());

    EXPECT_EQ(QLocale().toString(6616.7, 'f', 2), QStringLiteral("6,616.70"));
}

} // namespace
