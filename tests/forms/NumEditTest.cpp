/*
 * Exercises TNumEdit, a line edit for numbers: the keys it accepts, the conversion between text
 * and number, its look with and without the focus, and its hold on the focus while the value is
 * out of range. The fixture puts the box beside a plain line edit that has the focus at first, so
 * a test decides when the box is entered and left. Refusals are observed as counted beeps.
 * Expected texts use the Brazilian default locale, a comma for decimals and a dot for thousands;
 * this locale is global state, set before and after each test.
 */
#include "forms/NumEdit.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// Counts refusals instead of sounding them.
class CountingNumEdit : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    // Keeps adding up, so it is set back to 0 right before an action whose refusals are to be
    // counted alone.
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

// A window with the box and a plain line edit to move the focus to.
class NumEditTest : public ::testing::Test {
protected:
    // The locale is set before the box exists. A widget has the focus only in an active window, so
    // a window that does not become active ends the test here instead of failing every focus check
    // later. The focus then goes to the other edit, so that entering the box is a real change of
    // focus.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        edit = new CountingNumEdit(window.get());
        edit->setFixedWidth(160);
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        other->setFocus(Qt::OtherFocusReason);
    }
    void TearDown() override {
        // Deletes the box and the line edit too, as they are children of the window. The locale is
        // set again for tests that changed it.
        window.reset();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void enterBox() { edit->setFocus(Qt::TabFocusReason); }
    // Sends a real Tab key rather than moving the focus by call, so the box can refuse to be left;
    // callers have to check where the focus ended up.
    void leaveBox() { QTest::keyClick(edit, Qt::Key_Tab); }

    std::unique_ptr<QWidget> window;
    CountingNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

// ---- keystrokes -----------------------------------------------------------------------------

struct KeyCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* text;
    int decimals;
    // Used only when selectionLength is 0.
    int caret;
    int selectionStart;
    int selectionLength; // 0: nothing selected, the caret stands at `caret`
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expectedText;
    int expectedCaret; // -1: not checked
    int expectedBeeps;
    bool readOnly = false;
};

// GoogleTest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditKeyTest : public NumEditTest, public ::testing::WithParamInterface<KeyCase> {};

// The order of the setup matters: entering the box and changing the decimals both rewrite the
// text, so the text comes after them and the caret or selection after the text. The beeps are
// cleared last, so just the one key counts. The focus check at the end shows that no key, Enter
// included, leaves the box.
TEST_P(NumEditKeyTest, TypedKeyFollowsTheFilter) {
    const KeyCase& c = GetParam();
    enterBox();
    edit->setDecimals(quint8(c.decimals));
    edit->setText(QString::fromUtf8(c.text));
    edit->setReadOnly(c.readOnly);
    if (c.selectionLength > 0)
        edit->setSelection(c.selectionStart, c.selectionLength);
    else
        edit->setCursorPosition(c.caret);
    edit->beeps = 0;

    QTest::keyClick(edit, c.key, c.modifiers);

    EXPECT_EQ(edit->text(), QString::fromUtf8(c.expectedText));
    if (c.expectedCaret >= 0) {
        EXPECT_EQ(edit->cursorPosition(), c.expectedCaret);
    }
    EXPECT_EQ(edit->beeps, c.expectedBeeps);
    EXPECT_TRUE(edit->hasFocus());
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

// Carets count characters from the left. In SeparatorCutsSurplusDecimals a comma behind the 1 of
// 12345 gives 1,2345, and two decimals leave 1,23. In DigitReplacesInsideFullDecimals a 7 typed
// behind the comma of 1,25 pushes the digits along and the last one drops off: 1,72, not 1,75. A
// minus toggles the sign and moves the caret with the digits, but over a full selection it
// replaces the text. Deleting the separator trims nothing: 1,25 becomes 125.
const KeyCase kKeyCases[] = {
    {"DotTypesTheLocaleSeparator", "12", 2, 2, 0, 0, Qt::Key_Period, kNone, "12,", 3, 0},
    {"CommaTypesTheLocaleSeparator", "12", 2, 2, 0, 0, Qt::Key_Comma, kNone, "12,", 3, 0},
    {"MinusMakesPositiveNegative", "12", 2, 2, 0, 0, Qt::Key_Minus, kNone, "-12", 3, 0},
    {"MinusKeepsCaretRelativeToDigits", "12", 2, 1, 0, 0, Qt::Key_Minus, kNone, "-12", 2, 0},
    {"MinusMakesNegativePositive", "-12", 2, 3, 0, 0, Qt::Key_Minus, kNone, "12", 2, 0},
    {"MinusLeavesZeroAlone", "0", 2, 1, 0, 0, Qt::Key_Minus, kNone, "0", 1, 0},
    {"MinusReplacesWholeSelection", "12", 2, 0, 0, 2, Qt::Key_Minus, kNone, "-", 1, 0},
    {"MinusIntoEmptyText", "", 2, 0, 0, 0, Qt::Key_Minus, kNone, "-", 1, 0},
    {"SeparatorRefusedWithoutDecimals", "12", 0, 2, 0, 0, Qt::Key_Comma, kNone, "12", 2, 1},
    {"SeparatorJumpsBehindExistingOne", "12,5", 2, 1, 0, 0, Qt::Key_Comma, kNone, "12,5", 3, 0},
    {"SeparatorCutsSurplusDecimals", "12345", 2, 1, 0, 0, Qt::Key_Comma, kNone, "1,23", 2, 0},
    {"SeparatorReplacesWholeSelection", "12,5", 2, 0, 0, 4, Qt::Key_Period, kNone, ",", 1, 0},
    {"DigitRefusedWhenDecimalsFullAtEnd", "1,25", 2, 4, 0, 0, Qt::Key_3, kNone, "1,25", 4, 1},
    {"DigitReplacesInsideFullDecimals", "1,25", 2, 2, 0, 0, Qt::Key_7, kNone, "1,72", 3, 0},
    {"DigitFreeInIntegerPart", "1,25", 2, 1, 0, 0, Qt::Key_3, kNone, "13,25", 2, 0},
    {"BackspaceDeletesOnlyTheSeparator", "1,25", 2, 2, 0, 0, Qt::Key_Backspace, kNone, "125", 1, 0},
    {"EnterRefused", "12", 2, 2, 0, 0, Qt::Key_Return, kNone, "12", 2, 1},
    {"LetterRefused", "12", 2, 2, 0, 0, Qt::Key_A, kNone, "12", 2, 1},
    {"SpaceRefused", "12", 2, 2, 0, 0, Qt::Key_Space, kNone, "12", 2, 1},
    {"NothingTypedBeforeTheMinus", "-12", 2, 0, 0, 0, Qt::Key_5, kNone, "-12", 0, 1},
    {"DeleteIsNoCharacter", "-12", 2, 0, 0, 0, Qt::Key_Delete, kNone, "12", 0, 0},
    {"CutWithoutSelectionKeepsDecimals", "1,25", 2, 3, 0, 0, Qt::Key_X, kCtrl, "1,25", 3, 0},
    {"OtherControlLetterRefused", "12", 2, 2, 0, 0, Qt::Key_A, kCtrl, "12", 2, 1},
    {"ReadOnlyBoxIgnoresMinus", "12", 2, 2, 0, 0, Qt::Key_Minus, kNone, "12", 2, 0, true},
};

// Names each instance after its row, so a failure or a test filter shows the case rather than an
// index.
INSTANTIATE_TEST_SUITE_P(Keys, NumEditKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& row) {
                             return std::string(row.param.name);
                         });

// How many digits fit depends on the font, so the test only asks that some but not all 13 do. The
// accepted ones must be the first ones, and each refused digit beeps once: if 5 fit, there are 8
// beeps.
TEST_F(NumEditTest, NothingCanBeTypedBeyondTheVisibleWidth) {
    edit->setFixedWidth(48);
    edit->setDecimals(0);
    enterBox();
    edit->setText(QString());
    edit->beeps = 0;
    QTest::keyClicks(edit, QStringLiteral("1234567890123"));
    const QString typed = edit->text();
    ASSERT_FALSE(typed.isEmpty());
    EXPECT_LT(typed.size(), 13);
    EXPECT_TRUE(QStringLiteral("1234567890123").startsWith(typed));
    EXPECT_EQ(edit->beeps, 13 - typed.size());
}

// A plain QLineEdit claims Ctrl+Z for its own undo ahead of shortcuts, so the action fires only if
// the box gives up that claim. The missing beep shows that the key did not go through the filter
// as well.
TEST_F(NumEditTest, WindowShortcutOnControlLetterWinsOverTheFilter) {
    auto* action = new QAction(window.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    window->addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    enterBox();
    edit->beeps = 0;
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(edit->beeps, 0);
}

TEST_F(NumEditTest, OtherLocaleSeparatorsApply) {
    // Switched after the box was built, so the box has to look up the separators when it uses
    // them, not once at construction.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    edit->setValue(1234.5);
    EXPECT_EQ(edit->displayedText(), QStringLiteral("1,234.50"));
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    enterBox();
    EXPECT_EQ(edit->text(), QStringLiteral("1234.50"));
    edit->setText(QStringLiteral("12"));
    // The comma groups thousands in this locale, yet the key still types the decimal separator,
    // here a dot.
    QTest::keyClick(edit, Qt::Key_Comma);
    EXPECT_EQ(edit->text(), QStringLiteral("12."));
}

// ---- text to number -------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    double value;
};

// A minus counts only as the very first character, so " -5" and "R$ -3" come out positive and
// "1-2" reads as 12. The first comma splits off the decimals and later ones are dropped: "1,2,3"
// gives 1.23. Dots and letters are skipped, and a text without digits is 0.
TEST_F(NumEditTest, TextToNumber) {
    const ParseCase cases[] = {
        {"abc", 0}, {"-0", 0},       {"1-2", 12}, {"1.234,50", 1234.5}, {"-1.234,5", -1234.5},
        {" -5", 5}, {"1,2,3", 1.23}, {"", 0},     {",5", 0.5},          {"12,", 12},
        {"-", 0},   {"R$ -3", 3},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const double parsed = TNumEdit::ValueFromText(QString::fromUtf8(c.text), QLatin1Char(','));
        EXPECT_DOUBLE_EQ(parsed, c.value);
        // Zero and negative zero compare as equal, so the sign of a zero needs its own check.
        EXPECT_FALSE(std::signbit(parsed) && parsed == 0);
        // Runs the same text through the box, whose value() must agree with the static function.
        edit->setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit->value(), c.value);
    }
}

TEST_F(NumEditTest, OwnNameAsTextReadsAsZero) {
    edit->setObjectName(QStringLiteral("NumEdit1"));
    edit->setText(QStringLiteral("NumEdit1"));
    EXPECT_EQ(edit->value(), 0);
    // The text is still NumEdit1 but no longer equals the object name, so it is parsed like any
    // other: the letters fall away and the digit 1 remains.
    edit->setObjectName(QStringLiteral("edPagina"));
    EXPECT_EQ(edit->value(), 1);
}

// ---- display and editing text ---------------------------------------------------------------

struct DisplayCase {
    double value;
    int decimals;
    bool showSeparator;
    const char* display;
    const char* editing;
};

// Rounding comes before grouping and sign: 999.999 becomes 1000.00 and so gains a thousands dot,
// while -0.001 becomes zero and loses its minus.
TEST_F(NumEditTest, UnfocusedDisplayAndEditingText) {
    const DisplayCase cases[] = {
        {1234.5, 2, true, "1.234,50", "1234,50"},
        {1234.5, 2, false, "1234,50", "1234,50"},
        {-1234567.891, 2, true, "-1.234.567,89", "-1234567,89"},
        {1234, 0, true, "1.234", "1234"},
        {-0.001, 2, true, "0,00", "0,00"},
        {999.999, 2, true, "1.000,00", "1000,00"},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.display);
        // The previous round ended inside the box, and the grouped text is the look of a box
        // without the focus.
        other->setFocus(Qt::TabFocusReason);
        edit->setDecimals(quint8(c.decimals));
        edit->setShowSeparator(c.showSeparator);
        edit->setValue(c.value);
        EXPECT_EQ(edit->displayedText(), QString::fromUtf8(c.display));
        enterBox();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.editing));
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

// The text is set while the box lacks the focus. Entering reads it as 1234.5 and writes it back
// with two decimals and no thousands dot, all selected so that typing replaces it.
TEST_F(NumEditTest, EnteringCompletesTheDecimalsOfATypedText) {
    QSignalSpy entered(edit, &TNumEdit::OnEnter);
    edit->setText(QStringLiteral("1.234,5"));
    enterBox();
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234,50"));
    EXPECT_EQ(entered.count(), 1);
}

// The text is rebuilt from its number, so fewer decimals round instead of cutting: 1,500 becomes
// 2, not 1.
TEST_F(NumEditTest, ChangingDecimalsRewritesTheText) {
    edit->setText(QStringLiteral("1,5"));
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), QStringLiteral("1,500"));
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
}

// Columns of the box's image that hold text ink (dark pixels away from the frame).
struct Ink {
    // Without any ink both stay -1 and width() gives 1, not 0, so an empty box shows only in
    // `left`.
    int left = -1;
    int right = -1;
    int width() const { return right - left + 1; }
};

Ink inkOf(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    Ink ink;
    // Leaves out 3 columns at each side and the top and bottom quarter, where the frame is drawn;
    // of 24 rows, 6 to 17 are scanned. One dark pixel settles a column.
    for (int x = 3; x < image.width() - 3; ++x) {
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

TEST_F(NumEditTest, UnfocusedPaintingFormatsAndAligns) {
    edit->setValue(1234567.5);
    const int widthGrouped = edit->fontMetrics().horizontalAdvance(QStringLiteral("1.234.567,50"));
    const int widthPlain = edit->fontMetrics().horizontalAdvance(QStringLiteral("1234567,50"));
    // The ink widths below are compared with a tolerance of 3 pixels, so the two texts must differ
    // by more than that for the checks to tell them apart.
    ASSERT_GT(widthGrouped - widthPlain, 4);

    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const Ink left = inkOf(edit);
    ASSERT_GE(left.left, 0);
    EXPECT_NEAR(left.width(), widthGrouped, 3);
    EXPECT_LT(left.left, 10);

    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const Ink right = inkOf(edit);
    EXPECT_GT(right.right, edit->width() - 10);
    EXPECT_NEAR(right.width(), left.width(), 1);

    edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    const Ink centre = inkOf(edit);
    EXPECT_NEAR((centre.left + centre.right) / 2.0, edit->width() / 2.0, 2.5);

    edit->setShowSeparator(false);
    const Ink plain = inkOf(edit);
    EXPECT_NEAR(plain.width(), widthPlain, 3);
}

TEST_F(NumEditTest, FocusedBoxPaintsTheEditingText) {
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setValue(1234567.5);
    const Ink unfocused = inkOf(edit);
    enterBox();
    // Entering selects the whole text, and a dark selection background would count as ink.
    edit->deselect();
    const Ink focused = inkOf(edit);
    const int widthPlain = edit->fontMetrics().horizontalAdvance(QStringLiteral("1234567,50"));
    EXPECT_NEAR(focused.width(), widthPlain, 3);
    EXPECT_LT(focused.width(), unfocused.width());
}

// ---- focus and range ------------------------------------------------------------------------

struct RangeCase {
    double minValue;
    double maxValue;
    const char* text;
    bool passes;
};

// Both limits are inclusive, so 10 passes in 1..10. Two zeros switch the check off, but a single
// zero is a real limit: -5..0 refuses 3, and with 1..0 no value can pass.
TEST_F(NumEditTest, RangeCheckOnLeaving) {
    const RangeCase cases[] = {
        {1, 10, "5", true}, {1, 10, "11", false}, {1, 10, "0", false}, {1, 10, "10", true},
        {1, 0, "5", false}, {0, 0, "-99", true},  {-5, 0, "-3", true}, {-5, 0, "3", false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1..%2 %3").arg(c.minValue).arg(c.maxValue).arg(c.text).toStdString());
        // After a failing round the box still holds the focus with an out-of-range text, so this
        // move may be refused again. The beeps are therefore cleared and the spy is created later,
        // just before leaving.
        other->setFocus(Qt::OtherFocusReason);
        edit->setMinValue(c.minValue);
        edit->setMaxValue(c.maxValue);
        enterBox();
        edit->setText(QString::fromUtf8(c.text));
        edit->beeps = 0;
        QSignalSpy exited(edit, &TNumEdit::OnExit);
        leaveBox();
        EXPECT_EQ(edit->hasFocus(), !c.passes);
        EXPECT_EQ(exited.count(), c.passes ? 1 : 0);
        EXPECT_EQ(edit->beeps, c.passes ? 0 : 1);
    }
}

TEST_F(NumEditTest, OutOfRangeCallsTheHandlerAndKeepsTheFocus) {
    edit->setMinValue(1);
    edit->setMaxValue(10);
    // The spy's connection serves as the handler: with something connected the box emits the
    // signal instead of beeping, unlike in the range test above.
    QSignalSpy outOfRange(edit, &TNumEdit::OnOutOfRange);
    QSignalSpy exited(edit, &TNumEdit::OnExit);
    QSignalSpy entered(edit, &TNumEdit::OnEnter);
    enterBox();
    edit->setText(QStringLiteral("11"));
    edit->beeps = 0;

    QTest::mouseClick(other, Qt::LeftButton);

    ASSERT_EQ(outOfRange.count(), 1);
    EXPECT_EQ(outOfRange.at(0).at(0).value<TNumEdit*>(), edit);
    EXPECT_EQ(edit->beeps, 0);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The refused text is selected again, ready to be typed over.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("11"));
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(entered.count(), 1); // taking the focus back is no new entry

    // With a value in range the same box lets go, and only now does OnExit fire.
    edit->setText(QStringLiteral("7"));
    leaveBox();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exited.count(), 1);
}

TEST_F(NumEditTest, TwoBoxesOutOfRangeDoNotFightOverTheFocus) {
    auto* second = new CountingNumEdit(window.get());
    window->layout()->addWidget(second);
    second->setMinValue(1);
    second->setMaxValue(10); // its empty text reads 0: out of range as well
    edit->setMinValue(1);
    edit->setMaxValue(10);
    // Makes Tab lead from the first box straight to the second. If the second one ran its own
    // check when the first takes the focus back, it would refuse as well and the two would pull
    // the focus back and forth; its 0 beeps rule that out.
    QWidget::setTabOrder(edit, second);
    enterBox();
    edit->setText(QStringLiteral("20"));
    leaveBox();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->beeps, 1);
    EXPECT_EQ(second->beeps, 0);
}

// A hidden widget cannot keep the focus, so the range check has to stand back here, without a
// beep, although 20 is outside 1..10.
TEST_F(NumEditTest, HidingAnOutOfRangeBoxLetsTheFocusGo) {
    edit->setMinValue(1);
    edit->setMaxValue(10);
    enterBox();
    edit->setText(QStringLiteral("20"));
    edit->beeps = 0;
    edit->hide();
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->beeps, 0);
}

TEST_F(NumEditTest, FirstClickSelectsAllLaterClicksPlaceTheCaret) {
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setValue(1234.5);
    // With left alignment this point lies near the start of the text, so the second click has a
    // place for the caret.
    const QPoint nearStart(8, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, nearStart);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234,50"));
    // The delay of 500 ms keeps this from counting as the second half of a double click, which
    // would select text again.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, nearStart, 500);
    EXPECT_FALSE(edit->hasSelectedText());
}

} // namespace
