#include "library/Lifecycle.h"

#include "app/Application.h"
#include "app/ApplicationLifetime.h"
#include "app/WorkstationLocale.h"
#include "data/LibrarySettings.h"
#include "data/U_Datamodule_Library.h"
#include "forms/FormLifecycle.h"
#include "forms/U_Erro.h"
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"
#include "forms/preview/U_Preview.h"
#include "kavro/sqlite_server/SqliteServer.h"
#include "library/ExibeFormulario.h"
#include "library/LibraryGlobals.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "reports/U_RFluxoCaixaDiarioRealizado.h"
#include "services/ServiceRegistration.h"
#include "ui/ControlPack.h"

#include <cstdio>
#include <stdexcept>

TF_Erro* F_Erro = nullptr;
QDialog* F_RFluxoCaixaDiarioRealizado = nullptr;

namespace library {
namespace {

std::exception_ptr& loadFailure() {
    static std::exception_ptr failure;
    return failure;
}

// Between the start-up block and LibExit. Plain data, so it can still be read while the
// process ends and C++ objects are already gone.
bool running = false;
bool registered = false;

// Copies the reference, empties the global, then frees the object.
template <typename T> void release(T*& global) {
    T* object = global;
    global = nullptr;
    delete object;
}

} // namespace

void ensureLoaded() {
    if (loadFailure())
        std::rethrow_exception(loadFailure());
    try {
        if (!registered) {
            // The embedded database's server objects, for connections the library opens itself.
            kavro::sqlite_server::registerConnectionSetup();
            kavro::services::registerAll(
                kavro::services::ServiceSettings::fromIniFile(data::libraryConfigFile()));
            registered = true;
        }
        // After LibExit the next call starts the module again, as on its first load: a host
        // that keeps the module loaded (a second dlopen, a library that cannot be unloaded)
        // and loads it "again" gets a working module, not one without its data module.
        if (!running)
            startUp();
    } catch (...) {
        loadFailure() = std::current_exception();
        throw;
    }
}

bool isRunning() {
    return running;
}

void startUp(const QString& hostProgramFolder) {
    app::Application& application = app::Application::instance();
    application.ensureQApplication();
    // A host that runs without a locale (C/POSIX) still gets Brazilian separators in numbers.
    app::useWorkstationNumberLocale();
    ui::ControlPack::instance().initialize();
    // The windows other windows open through a hook: the preview and the inconsistency report.
    registerPreviewWindow();
    registerInconsistencyReport();

    F_PesquisaGlobal = new TF_PesquisaGlobal();
    application.own(F_PesquisaGlobal);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    application.own(F_PesquisaGlobal2);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    application.own(F_PesquisaGlobal5);
    // Destroyed at unload, not by LibExit: a start after LibExit finds it still there.
    if (!F_PesquisaGlobal5Report) {
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
        application.own(F_PesquisaGlobal5Report);
    }
    F_Erro = new TF_Erro();
    application.own(F_Erro);

    DataModule_Library =
        new TDataModule_Library(nullptr, data::LibrarySettings::load(), hostProgramFolder);
    // The library's short date format is fixed (app::shortDateFormat): nothing to set here.
    running = true;
}

void closeOpenWindows() {
    // Report windows left open would outlive the error window and the data module their
    // buttons need; they are hidden (not freed: the application object frees them at unload).
    for (QWidget* window : app::Application::instance().ownedWindows()) {
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->isWindow() && child->isVisible())
                child->close();
        if (window->isVisible())
            window->close();
    }
}

void libExit() {
    if (!running)
        return; // a second LibExit, or one before anything started: nothing is left to free
    closeOpenWindows();
    // Errors of whatever still runs go to a standard message box, not to a freed error window.
    app::Application::instance().setExceptionHandler({});
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_Erro);
    release(DataModule_Library);
    ui::ControlPack::instance().shutdown();
    running = false;
}

void openCashFlowReport(bool modal) {
    // A new window on every call, owned by the application object: a modal one is freed when
    // its loop ends, a modeless one lives until unload.
    TF_RFluxoCaixaDiarioRealizado* window =
        forms::createForm<TF_RFluxoCaixaDiarioRealizado>().release();
    app::Application::instance().own(window);
    F_RFluxoCaixaDiarioRealizado = window;
    ExibeFormulario(window, modal);
}

void unload(bool objectsAlive) {
    if (running)
        std::fprintf(stderr, "kavro: the report module was unloaded without LibExit\n");
    if (!objectsAlive) {
        // The process is ending: C++ already destroyed the module's objects (the application
        // object, the registries, the field map), and the operating system takes the rest.
        return;
    }
    if (running) {
        // The engine is shared with the host and outlives this module: a data module left in
        // it would shadow the alias of the next load.
        if (QCoreApplication::instance()) {
            libExit();
        } else {
            // Without a QApplication no window may be freed; the data module still can.
            release(DataModule_Library);
            running = false;
        }
    }
    app::destroyApplication();
    F_PesquisaGlobal5Report = nullptr;
    F_RFluxoCaixaDiarioRealizado = nullptr;
    kavro::services::releaseAll();
    registered = false;
}

} // namespace library
