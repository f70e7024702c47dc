#include "library/Lifecycle.h"

#include "app/Application.h"
#include "app/WorkstationLocale.h"
#include "data/LibrarySettings.h"
#include "data/U_Datamodule_Library.h"
#include "forms/FormLifecycle.h"
#include "forms/U_Erro.h"
#include "forms/U_Preview.h"
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"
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

// Copies the reference, empties the global, then frees the object.
template <typename T> void release(T*& global) {
    T* object = global;
    global = nullptr;
    delete object;
}

} // namespace

void ensureLoaded() {
    static bool attempted = false;
    if (!attempted) {
        attempted = true;
        try {
            // The embedded database's server objects, for connections the library opens itself.
            kavro::sqlite_server::registerConnectionSetup();
            kavro::services::registerAll(
                kavro::services::ServiceSettings::fromIniFile(data::libraryConfigFile()));
            startUp();
        } catch (...) {
            loadFailure() = std::current_exception();
        }
    }
    if (loadFailure())
        std::rethrow_exception(loadFailure());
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
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
    application.own(F_PesquisaGlobal5Report); // destroyed at unload, not by LibExit
    F_Erro = new TF_Erro();
    application.own(F_Erro);

    DataModule_Library =
        new TDataModule_Library(nullptr, data::LibrarySettings::load(), hostProgramFolder);
    // The library's short date format is fixed (app::shortDateFormat): nothing to set here.
}

void libExit() {
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_Erro);
    release(DataModule_Library);
    ui::ControlPack::instance().shutdown();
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

void unload() {
    if (ui::ControlPack::instance().shutdownMissing())
        std::fprintf(stderr, "kavro: the report module was unloaded without LibExit\n");
    app::Application::instance().destroyOwned();
    kavro::services::releaseAll();
}

} // namespace library
