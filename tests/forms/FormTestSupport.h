#pragma once

#include "app/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <exception>

namespace kavro::test {

// Shows a window and waits until it is the active one, so that focus and shortcuts work.
inline bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Runs the event loop for a while, as a long action that pumps messages does.
inline void pumpEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Installs an exception handler on the application object that notes every error reaching
// it, and takes it away again.
class ExceptionLog {
public:
    ExceptionLog() {
        app::Application::instance().setExceptionHandler(
            [this](QObject*, const std::exception& e) { messages << QString::fromUtf8(e.what()); });
    }
    ~ExceptionLog() { app::Application::instance().setExceptionHandler({}); }
    ExceptionLog(const ExceptionLog&) = delete;
    ExceptionLog& operator=(const ExceptionLog&) = delete;

    QStringList messages;
};

} // namespace kavro::test
