/*
 * Tests how parameter lines are split into names and values and how a name is looked up.
 */
#include "dbe/ParamList.h"

#include <gtest/gtest.h>

TEST(ParamListTest, NamesIgnoreCaseAndTheFirstDuplicateWins) {
    const dbe::ParamList list = dbe::ParamList::fromText(
        QStringLiteral("SERVER NAME=X\r\nlanguage=3\r\nLANGUAGE=2\r\nEMPTY=\r\n"));
    // The line break at the end adds no fifth line, and the duplicate is kept as a line of its
    // own.
    EXPECT_EQ(list.lines().size(), 4);
    EXPECT_EQ(list.value(QStringLiteral("Language")), QStringLiteral("3"));
    EXPECT_EQ(list.value(QStringLiteral("server name")), QStringLiteral("X"));
    EXPECT_EQ(list.value(QStringLiteral("EMPTY")), QString());
    // A present but empty value differs from a missing one, which has no value at all.
    EXPECT_TRUE(list.value(QStringLiteral("EMPTY")).has_value());
    EXPECT_FALSE(list.value(QStringLiteral("MISSING")).has_value());
    EXPECT_EQ(list.valueOr(QStringLiteral("MISSING"), QStringLiteral("1")), QStringLiteral("1"));
}

TEST(ParamListTest, ValuesMayHoldEqualsSigns) {
    const dbe::ParamList list({QStringLiteral("CONNINFO=host=/tmp port=5432")});
    EXPECT_EQ(list.value(QStringLiteral("conninfo")), QStringLiteral("host=/tmp port=5432"));
}
