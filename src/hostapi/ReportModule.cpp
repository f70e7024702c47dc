/*
 * Loads the report module and resolves its exports once, at construction, so later calls go
 * straight through stored function pointers. A load or lookup failure becomes a Refusal carrying
 * the loader's text.
 */
#include "hostapi/ReportModule.h"

#include "base/MessageLanguage.h"
#include "hostapi/Refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace hostapi {
namespace {

QString loaderError() {
    const char* error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QString();
}

[[noreturn]] void refuseLoad(const QString& path, const QString& detail) {
    throw Refusal(KAVRO_HOST_LOAD_ERROR,
                  base::localized("Não foi possível carregar o módulo de relatórios %1.",
                                  "No se pudo cargar el módulo de informes %1.",
                                  "The report module %1 could not be loaded.")
                          .arg(path) +
                      QLatin1Char('\n') + detail);
}

// The first dlerror discards any older error, so the text reported belongs to this lookup.
template <typename Fn> Fn resolve(void* handle, const char* name, const QString& path) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol)
        refuseLoad(path, loaderError());
    return reinterpret_cast<Fn>(symbol);
}

} // namespace

ReportModule::ReportModule(const QString& path) {
    // RTLD_NOW makes unresolved functions fail here instead of in the middle of a report;
    // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        refuseLoad(path, loaderError());
    try {
        dbSync_ = resolve<DBSyncFunction>(handle_, "DBSync", path);
        openReport_ = resolve<ExRFluxoCaixaDiarioRealizadoFunction>(
            handle_, "Ex_RFluxoCaixaDiarioRealizado", path);
        libExit_ = resolve<LibExitFunction>(handle_, "LibExit", path);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        dlclose(handle_);
        throw;
    }
}

ReportModule::~ReportModule() {
    dlclose(handle_);
}

QString ReportModule::besideThisLibrary() {
    Dl_info info{};
    // Passing the address of a function in this library makes dladdr report this library's own
    // file.
    if (dladdr(reinterpret_cast<const void*>(&ReportModule::besideThisLibrary), &info) == 0 ||
        !info.dli_fname)
        return QStringLiteral("libkavro_report_module.so"); // the loader's search path
    return QFileInfo(QFile::decodeName(info.dli_fname))
        .absoluteDir()
        .filePath(QStringLiteral("libkavro_report_module.so"));
}

} // namespace hostapi
