/*
 * Checks how ExibeFormulario decides between showing a dialog and warning that the server and
 * local clocks differ, and who owns the dialog afterwards. The clocks are passed in as functions,
 * so each case sets their difference exactly and counts the readings. Modal windows and message
 * boxes block in event loops of their own; the probe window and the watcher therefore queue timers
 * that end those loops from inside. A table supplies the differences on both sides of the limit,
 * and a separate test covers a clock that throws.
 */
#include "library/ExibeFormulario.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr double minute = 1.0 / (24 * 60);
// Days counted from 30/12/1899, with the time as the fraction: .5 is noon.
constexpr double localNow = 46370.5; // 14/12/2026 12:00

// A window that notes whether it was shown and closes itself once it is.
class ProbeWindow : public QDialog {
public:
    bool shown = false;

protected:
    void showEvent(QShowEvent* event) override {
        shown = true;
        QDialog::showEvent(event);
        // The zero timer fires once the modal loop is running and ends it, or the test would hang.
        // A modeless window stays open for the test to inspect.
        if (isModal())
            QTimer::singleShot(0, this, [this] { accept(); });
    }
};

// Answers the next message box and says whether one appeared.
struct WarningWatcher {
    bool seen = false;
    QString text;
    // Must be called before the code that may show the box, because that code does not return
    // until the box is answered. A modal window of another type fails the cast and leaves seen
    // false.
    void arm() {
        QTimer::singleShot(0, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                text = box->text();
                box->buttons().first()->click();
            }
        });
    }
};

struct ClockCase {
    const char* label;
    // Positive when the server is ahead.
    double serverMinusLocal; // days
    bool modal;
    bool expectShown;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.label;
}

class ExibeFormularioTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ExibeFormularioTest, ShowsModalWindowsOnlyWhenTheClocksAgree) {
    const ClockCase& c = GetParam();
    int serverReads = 0;
    int localReads = 0;
    const library::Clocks clocks{[&] {
                                     ++serverReads;
                                     return localNow + c.serverMinusLocal;
                                 },
                                 [&] {
                                     ++localReads;
                                     return localNow;
                                 }};
    // On the heap because ExibeFormulario deletes a modal window itself; the QPointer turns null
    // when that happens, while the raw pointer would dangle.
    auto* window = new ProbeWindow;
    QPointer<ProbeWindow> watch(window);
    WarningWatcher warning;
    warning.arm();

    ExibeFormulario(window, c.modal, clocks);

    // One reading of each clock is expected in modeless cases too, where the difference blocks
    // nothing.
    EXPECT_EQ(serverReads, 1);
    EXPECT_EQ(localReads, 1);
    if (c.modal) {
        EXPECT_TRUE(watch.isNull()) << "a modal window is freed in every case";
        EXPECT_EQ(warning.seen, !c.expectShown);
        if (warning.seen) {
            EXPECT_EQ(
                warning.text,
                QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
    } else {
        ASSERT_FALSE(watch.isNull()) << "a modeless window is left to the application object";
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(warning.seen);
        window->close();
        EXPECT_FALSE(watch.isNull()) << "closing only hides it";
        delete window;
    }
}

// The limit is three hours, 0.125 day, in either direction and still allowed when met exactly. 179
// minutes is about 0.1243 and passes; 181 is about 0.1257 and is refused. Modeless windows appear
// even at three days.
const ClockCase clockCases[] = {
    {"Behind2h59Modal", -(3 * 60 - 1) * minute, true, true},
    {"Behind3h01Modal", -(3 * 60 + 1) * minute, true, false},
    {"Ahead3h01Modal", (3 * 60 + 1) * minute, true, false},
    {"ExactlyThreeHoursModal", 0.125, true, true},
    {"ExactlyThreeHoursBehindModal", -0.125, true, true},
    {"Behind3h01Modeless", -(3 * 60 + 1) * minute, false, true},
    {"Ahead3DaysModeless", 3.0, false, true},
};

INSTANTIATE_TEST_SUITE_P(Clocks, ExibeFormularioTest, ::testing::ValuesIn(clockCases),
                         [](const auto& param) { return std::string(param.param.label); });

// The exception must reach the caller before the window is shown. The window is not freed on this
// path, so the test deletes it.
TEST(ExibeFormularioFailureTest, AFailingServerClockLeavesTheWindowHidden) {
    auto* window = new ProbeWindow;
    const library::Clocks clocks{[]() -> double { throw std::runtime_error("connection lost"); },
                                 [] { return localNow; }};
    EXPECT_THROW(ExibeFormulario(window, true, clocks), std::runtime_error);
    EXPECT_FALSE(window->shown);
    delete window;
}

} // namespace
