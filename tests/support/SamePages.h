/*
 * Compares two page sets from the outside in: job data, page count, then each page and its items
 * by position. Counts are asserted before they are used as indexes, so a mismatch there ends the
 * comparison, while differing fields are all reported.
 */
#pragma once

#include "report/PageModel.h"

#include <gtest/gtest.h>

namespace report::test {

// Whether two page sets hold the same pages: every item of every page alike, field by field,
// fonts compared by what they are rather than by their index.
inline void expectSamePages(const PageSet& expected, const PageSet& actual) {
    EXPECT_EQ(actual.jobName(), expected.jobName());
    EXPECT_EQ(actual.printDateTime().toMSecsSinceEpoch(),
              expected.printDateTime().toMSecsSinceEpoch());
    ASSERT_EQ(actual.pageCount(), expected.pageCount());
    for (int p = 0; p < expected.pageCount(); ++p) {
        const Page& want = expected.page(p);
        const Page& got = actual.page(p);
        // Adds the page, counted from 1, to each failure in this pass of the loop; the item trace
        // below counts from 0.
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        EXPECT_EQ(got.number, want.number);
        EXPECT_EQ(got.size, want.size);
        ASSERT_EQ(got.items.size(), want.items.size());
        for (size_t i = 0; i < want.items.size(); ++i) {
            const PageItem& a = want.items[i];
            const PageItem& b = got.items[i];
            SCOPED_TRACE(testing::Message() << "item " << i << " " << a.element.toStdString());
            EXPECT_EQ(b.kind, a.kind);
            EXPECT_EQ(b.rect, a.rect);
            EXPECT_EQ(b.text, a.text);
            EXPECT_EQ(b.alignment, a.alignment);
            EXPECT_EQ(b.color, a.color);
            EXPECT_EQ(b.penWidth, a.penWidth);
            EXPECT_EQ(b.fill, a.fill);
            EXPECT_EQ(b.element, a.element);
            // Brought to one pixel format first, so that images with equal pixels stored in
            // different formats compare equal.
            EXPECT_EQ(b.image.convertToFormat(QImage::Format_ARGB32),
                      a.image.convertToFormat(QImage::Format_ARGB32));
            // Both items must have a font or both lack one; otherwise the lookup below could use a
            // negative index.
            ASSERT_EQ(b.font < 0, a.font < 0);
            if (a.font >= 0) {
                EXPECT_EQ(actual.fonts().at(size_t(b.font)), expected.fonts().at(size_t(a.font)));
            }
        }
    }
}

} // namespace report::test
