/*
 * Tests the conversion between QDateTime and OLE day numbers in both directions.
 */
#include "base/OleDate.h"

#include <gtest/gtest.h>

TEST(OleDateTest, CountsDaysFromTheEndOf1899WithTheTimeAsFraction) {
    // Before day zero the fraction still counts forward from midnight: 18:00 on 29 December is day
    // -1 and 0.75, written -1.75.
    const struct {
        QDateTime when;
        double days;
    } cases[] = {
        {QDate(1899, 12, 30).startOfDay(), 0.0},
        {QDate(1900, 1, 1).startOfDay(), 2.0},
        {QDateTime(QDate(2026, 12, 14), QTime(6, 0)), 46370.25},
        {QDateTime(QDate(1899, 12, 29), QTime(18, 0)), -1.75},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(base::toOleDate(c.when), c.days) << c.when.toString().toStdString();
        EXPECT_EQ(base::fromOleDate(c.days), c.when) << c.days;
    }
}
