#include "Application.h"

#include "ApplicationLifetime.h"
#include "MessageBox.h"
#include "SilentAbort.h"
#include "base/MessageLanguage.h"

#include <QMessageBox>
#include <cstdio>
#include <stdexcept>

namespace app {
namespace {

QString messageOf(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

namespace {

// Never destroyed by exit(). As a plain static it would be destroyed only after Qt's own globals
// made later (during and after the QApplication's construction) are already gone, and destroying
// the QApplication or a widget then reads freed memory. When the process ends with the library
// still loaded (no dlclose, with or without LibExit) no event loop runs again: the QApplication
// and the windows are left to the operating system. An unload (dlclose) destroys them, and this
// object, before: its address lives in the library's memory, which the unload takes away.
Application* theApplication = nullptr;

} // namespace

Application& Application::instance() {
    if (!theApplication)
        theApplication = new Application();
    return *theApplication;
}

void destroyApplication() {
    if (!theApplication)
        return;
    theApplication->destroyOwned();
    delete theApplication;
    theApplication = nullptr;
}

void Application::ensureQApplication() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error(
                base::localized(
                    "O programa principal criou um QCoreApplication (ou QGuiApplication), sem "
                    "janelas; o módulo de relatórios precisa de um QApplication. Crie um "
                    "QApplication no programa principal, ou nenhum (o módulo cria o seu).",
                    "El programa principal creó un QCoreApplication (o QGuiApplication), sin "
                    "ventanas; el módulo de informes necesita un QApplication. Cree un "
                    "QApplication en el programa principal, o ninguno (el módulo crea el suyo).",
                    "The host created a QCoreApplication (or QGuiApplication), without widgets; "
                    "the report module needs a QApplication. Create a QApplication in the host, "
                    "or none (the module creates its own).")
                    .toStdString());
        return;
    }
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
