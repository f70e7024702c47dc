/*
 * Tests the application object's error guard, its message boxes and owned windows, and the control
 * pack's start and stop order. The application and the pack are process-wide singletons, so
 * whatever a case installs stays in force for the next one until it is taken out again. Cases that
 * open a modal box arm a watcher first, because the call that shows the box does not return until
 * something closes it.
 */
#include "app/Application.h"

#include "app/MessageBox.h"
#include "app/SilentAbort.h"
#include "ui/ControlPack.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Closes the next message box that opens and remembers what it said.
struct MessageBoxWatcher {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    // Queues a single look at the active modal widget. The zero timer fires once an event loop
    // runs, which here is the loop of the box itself, so call this before the blocking call and
    // keep the watcher alive until then. If no message box is active, `seen` stays false and
    // nothing is clicked.
    void arm() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Ends the box's modal loop, so the title, text and icon are read before it.
            box->buttons().first()->click();
        });
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    // An empty handler brings back the default error box, which the next case may rely on.
    void TearDown() override { app::Application::instance().setExceptionHandler({}); }
};

TEST_F(ApplicationTest, GuardedHandlersRouteErrorsAndSwallowSilentAborts) {
    QStringList handled;
    app::Application::instance().setExceptionHandler(
        [&](QObject*, const std::exception& e) { handled << QString::fromUtf8(e.what()); });

    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, app::guarded(&button, [&] {
        ++clicks;
        // The first click aborts silently and the second throws a real error, so two clicks must
        // leave exactly one handled message.
        if (clicks == 1)
            app::abortSilently();
        throw std::runtime_error("Espécie inválida !");
    }));
    button.click();
    button.click();

    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(handled, QStringList{QStringLiteral("Espécie inválida !")});
}

TEST_F(ApplicationTest, WithoutAHandlerAnErrorBoxShowsTheMessage) {
    MessageBoxWatcher watcher;
    watcher.arm();
    app::Application::instance().runGuarded(nullptr, [] { throw std::runtime_error("falhou"); });
    EXPECT_TRUE(watcher.seen);
    EXPECT_EQ(watcher.text, QStringLiteral("falhou"));
    EXPECT_EQ(watcher.icon, QMessageBox::Critical);
}

TEST_F(ApplicationTest, AFailingHandlerNeverEscapes) {
    app::Application::instance().setExceptionHandler(
        [](QObject*, const std::exception&) { throw std::runtime_error("second failure"); });
    EXPECT_NO_THROW(app::Application::instance().runGuarded(
        nullptr, [] { throw std::runtime_error("first failure"); }));
}

TEST_F(ApplicationTest, MessageBoxesUseTheInstalledTitles) {
    app::setMessageTexts({[](app::MessageIcon) { return QStringLiteral("Warning"); }, {}});
    MessageBoxWatcher watcher;
    watcher.arm();
    const auto pressed =
        app::showMessage(app::MessageIcon::Warning, QStringLiteral("x"), {app::MessageButton::Ok});
    // Runs before the checks, so the changed titles do not reach later cases even when an
    // expectation fails.
    app::resetMessageTexts();
    EXPECT_EQ(pressed, app::MessageButton::Ok);
    EXPECT_EQ(watcher.title, QStringLiteral("Warning"));
    EXPECT_EQ(watcher.icon, QMessageBox::Warning);
}

TEST_F(ApplicationTest, OwnedWindowsAreDestroyedAtUnload) {
    auto* kept = new QWidget;
    QPointer<QWidget> watch(kept);
    auto* freedEarlier = new QWidget;
    app::Application::instance().own(kept);
    app::Application::instance().own(freedEarlier);
    delete freedEarlier; // a modal window the library frees itself
    // Two windows were handed over and one is already deleted, so one is left. Keeping the deleted
    // one would make destroyOwned() delete it twice.
    EXPECT_EQ(app::Application::instance().ownedWindows().size(), 1);
    app::Application::instance().destroyOwned();
    EXPECT_TRUE(watch.isNull());
}

TEST(ControlPackTest, InitializesInOrderAndShutsDownInReverse) {
    QStringList log;
    ui::ControlPack& pack = ui::ControlPack::instance();
    pack.record([&] { log << "up A"; }, [&] { log << "down A"; });
    pack.record([&] { log << "up B"; }, [&] { log << "down B"; });
    pack.initialize();
    // The second call must add nothing: the log below holds each "up" entry once.
    pack.initialize();
    EXPECT_TRUE(pack.shutdownMissing());
    pack.shutdown();
    EXPECT_FALSE(pack.shutdownMissing());
    EXPECT_EQ(log, (QStringList{"up A", "up B", "down B", "down A"}));
}

} // namespace
