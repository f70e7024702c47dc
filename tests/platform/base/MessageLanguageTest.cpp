/*
 * Tests that the language number selects one of three texts and that a number outside 1 to 3
 * changes nothing.
 */
#include "base/MessageLanguage.h"

#include <gtest/gtest.h>

TEST(MessageLanguageTest, PicksTheTextOfTheActiveLanguageAndIgnoresUnknownNumbers) {
    const struct {
        int set;
        int active;
        const char* text;
    } cases[] = {
        {2, 2, "Planilla"}, {3, 3, "Sheet"}, {0, 3, "Sheet"}, {4, 3, "Sheet"}, {1, 1, "Planilha"},
    };
    // Order matters: 0 and 4 follow 3, so 3 must stay active.
    for (const auto& c : cases) {
        base::setMessageLanguage(c.set);
        EXPECT_EQ(base::messageLanguage(), c.active) << c.set;
        EXPECT_EQ(base::localized("Planilha", "Planilla", "Sheet"), QString::fromUtf8(c.text))
            << c.set;
    }
    base::setMessageLanguage(1);
}
