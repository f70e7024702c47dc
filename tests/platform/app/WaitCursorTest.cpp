/*
 * Tests that a wait cursor covers its scope and gives back exactly the cursor it covered. Qt keeps
 * override cursors on a stack, so the fixture puts a cross cursor at the bottom and the cases look
 * at the top after each step.
 */
#include "app/WaitCursor.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

Qt::CursorShape overrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    // With an empty stack this gives the arrow, so one pop too many shows up as an arrow instead
    // of the cross.
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// A caller's own override cursor, under which the wait cursors are stacked.
class WaitCursorTest : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setOverrideCursor(QCursor(Qt::CrossCursor)); }
    void TearDown() override {
        // Empties the whole stack, since a failed case may leave more than the fixture's own
        // cursor.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

TEST_F(WaitCursorTest, ShowsTheWaitCursorForItsScopeOnly) {
    {
        const app::WaitCursor wait;
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
}

TEST_F(WaitCursorTest, RestoringEarlyGivesBackTheCallersCursorOnceOnly) {
    {
        app::WaitCursor wait;
        wait.restore();
        EXPECT_EQ(overrideShape(), Qt::CrossCursor);
        wait.restore();
        EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    }
    // Neither the second restore nor the destructor may pop the caller's cursor.
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
}

TEST_F(WaitCursorTest, NestedScopesUnwindInOrder) {
    {
        const app::WaitCursor outer;
        {
            const app::WaitCursor inner;
            EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        }
        // Only the inner entry is popped; the outer one still shows the wait cursor.
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
}

} // namespace
