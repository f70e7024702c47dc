// The date editor that may be empty, typed into with the keyboard, and the radio group.
#include "ui/DateEdit.h"

#include "ui/RadioGroup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A window with the editor and a second field to leave it for.
class DateEditTest : public ::testing::Test {
protected:
    // Key presses and Tab need an active window and a focused editor, and both arrive
    // asynchronously, hence the waits. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        edit_ = new ui::DateEdit(&window_);
        other_ = new QLineEdit(&window_);
        other_->move(0, 40);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        edit_->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit_->hasFocus(); }));
    }

    // Types over the whole text, then leaves the editor with Tab.
    void typeAndLeave(const QString& keys) {
        // Emptying the editor first means the keys do not mix with the old date, and with no keys
        // at all the editor is left empty.
        edit_->selectAll();
        QTest::keyClick(edit_, Qt::Key_Delete);
        QTest::keyClicks(edit_, keys);
        QTest::keyClick(edit_, Qt::Key_Tab);
    }

    // Owns both fields as their Qt parent and deletes them with itself, so the raw pointers below
    // must not be deleted.
    QWidget window_;
    ui::DateEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

TEST_F(DateEditTest, KeepsTypedDatesAndPutsBackAnythingElse) {
    struct Case {
        const char* keys;
        QDate expected;
    };
    const QDate before(2026, 3, 10);
    // Digits are typed without slashes: 15032026 becomes 15/03/2026. "1503" is incomplete and
    // 31022026 names a day that February lacks, so both bring back the earlier date. Only a fully
    // emptied editor gives a null date.
    for (const Case& c : {Case{"15032026", QDate(2026, 3, 15)}, Case{"1503", before},
                          Case{"31022026", before}, Case{"", QDate()}}) {
        SCOPED_TRACE(c.keys);
        edit_->setDate(before);
        // The previous case left the editor with Tab, so the focus has to return before typing.
        edit_->setFocus();
        typeAndLeave(QString::fromLatin1(c.keys));
        EXPECT_EQ(edit_->date(), c.expected);
        EXPECT_EQ(edit_->isEmpty(), !c.expected.isValid());
        // An empty editor still shows its two separators, so the text is "//" and not an empty
        // string.
        EXPECT_EQ(edit_->text(),
                  c.expected.isValid() ? c.expected.toString("dd/MM/yyyy") : QStringLiteral("//"));
    }
}

TEST_F(DateEditTest, SetDateEmptiesOnANullDateAndSignalsChanges) {
    QSignalSpy changes(edit_, &ui::DateEdit::dateChanged);
    edit_->setDate(QDate(2026, 1, 2));
    EXPECT_EQ(edit_->text(), QStringLiteral("02/01/2026"));
    // Setting the same date again must not signal. The count of 2 below comes from the first date
    // and from the change to null.
    edit_->setDate(QDate(2026, 1, 2));
    edit_->setDate(QDate());
    EXPECT_TRUE(edit_->isEmpty());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(0).toDate(), QDate());
}

TEST_F(DateEditTest, F4DropsTheCalendarAndAPickedDayIsTaken) {
    edit_->setDate(QDate(2026, 5, 20));
    QTest::keyClick(edit_, Qt::Key_F4);
    // Fetched after F4 and checked for null before use.
    QCalendarWidget* calendar = edit_->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 5, 20));
    // Emitting the signal stands for the user's choice without having to find the day's cell on
    // the calendar.
    Q_EMIT calendar->activated(QDate(2026, 5, 22));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(edit_->date(), QDate(2026, 5, 22));
}

// The mouse reaches the calendar through the button at the editor's right end.
TEST_F(DateEditTest, TheCalendarButtonDropsTheCalendar) {
    edit_->setDate(QDate(2026, 7, 3));
    QToolButton* button = nullptr;
    // calendarButton() is an action, not a widget, so the button that shows it is found by its
    // default action.
    for (QToolButton* b : edit_->findChildren<QToolButton*>()) {
        if (b->defaultAction() == edit_->calendarButton())
            button = b;
    }
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // A child's geometry is in its parent's coordinates, so the centre can be compared directly
    // with half the editor's width.
    EXPECT_GT(button->geometry().center().x(), edit_->width() / 2); // at the right end
    QTest::mouseClick(button, Qt::LeftButton);
    QCalendarWidget* calendar = edit_->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 7, 3));
    Q_EMIT calendar->activated(QDate(2026, 7, 9));
    EXPECT_EQ(edit_->date(), QDate(2026, 7, 9));
}

TEST(RadioGroupTest, ReportsTheChosenItemAndItsValue) {
    ui::RadioGroup group;
    // Captions and values are parallel lists: item 1 is "Analítico" with the value "1".
    group.setItems({QStringLiteral("Sintético"), QStringLiteral("Analítico")},
                   {QStringLiteral("0"), QStringLiteral("1")});
    group.setColumns(2);
    QSignalSpy changes(&group, &ui::RadioGroup::changed);
    // No item is chosen until one is set, and -1 stands for that state.
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(1);
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_EQ(group.itemValue(1), QStringLiteral("1"));
    EXPECT_EQ(group.itemCaption(0), QStringLiteral("Sintético"));
    group.button(0)->click();
    EXPECT_EQ(group.itemIndex(), 0);
    // Clearing the choice sends no signal: the two counted below come from setItemIndex(1) and
    // from the click on button 0.
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changes.at(1).at(0).toInt(), 0);
}

} // namespace
