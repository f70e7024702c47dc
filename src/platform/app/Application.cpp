#include "Application.h"

#include "MessageBox.h"
#include "SilentAbort.h"

#include <QMessageBox>
#include <cstdio>

namespace app {
namespace {

QString messageOf(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

Application& Application::instance() {
    static Application application;
    return application;
}

void Application::ensureQApplication() {
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "kavro-report-module";
    static char* argv[] = {name, nullptr};
    ownQApplication_ = std::make_unique<QApplication>(argc, argv);
}

void Application::handleException(QObject* sender, std::exception_ptr error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const SilentAbort&) {
            return;
        } catch (const std::exception& e) {
            if (handler_)
                handler_(sender, e);
            else
                showMessage(MessageIcon::Error, messageOf(e), {MessageButton::Ok});
        } catch (...) {
            const std::runtime_error unknown("Erro desconhecido");
            if (handler_)
                handler_(sender, unknown);
            else
                showMessage(MessageIcon::Error, messageOf(unknown), {MessageButton::Ok});
        }
    } catch (const std::exception& second) {
        // The handler itself failed; it must not escape into the event loop.
        std::fprintf(stderr, "kavro: error while showing an error: %s\n", second.what());
    } catch (...) {
        std::fprintf(stderr, "kavro: unknown error while showing an error\n");
    }
}

void Application::own(QWidget* window) {
    owned_.append(QPointer<QWidget>(window));
}

QList<QWidget*> Application::ownedWindows() const {
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& w : owned_) {
        if (w)
            alive.append(w.data());
    }
    return alive;
}

void Application::destroyOwned() {
    // Without a QApplication (the host already tore it down) widgets cannot be destroyed
    // safely; the process is ending and reclaims them.
    if (QCoreApplication::instance()) {
        const QList<QWidget*> alive = ownedWindows();
        for (QWidget* w : alive)
            delete w;
    }
    owned_.clear();
    ownQApplication_.reset();
}

} // namespace app
