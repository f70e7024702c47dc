/*
 * Loads a shared library, looks up three exported functions by name and keeps the library open for
 * as long as the object lives. The function pointers are valid only until the destructor closes
 * the library, so callers must not keep them longer.
 */
#include "ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <stdexcept>

namespace host {
namespace {

template <typename Fn> Fn resolve(void* handle, const char* name) {
    // Clears any earlier error, so that the text read below belongs to this lookup.
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        const char* error = dlerror();
        throw std::runtime_error(std::string("O módulo não exporta ") + name + ": " +
                                 (error ? error : "símbolo ausente"));
    }
    return reinterpret_cast<Fn>(symbol);
}

} // namespace

ModuleLoader::ModuleLoader(const QString& path) {
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* error = dlerror();
        throw std::runtime_error("Não foi possível carregar o módulo de relatórios: " +
                                 std::string(error ? error : path.toStdString()));
    }
    try {
        dbSync_ = resolve<DBSyncFunction>(handle_, "DBSync");
        openReport_ =
            resolve<ExRFluxoCaixaDiarioRealizadoFunction>(handle_, "Ex_RFluxoCaixaDiarioRealizado");
        libExit_ = resolve<LibExitFunction>(handle_, "LibExit");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the library has to be closed
        // here.
        dlclose(handle_);
        throw;
    }
}

ModuleLoader::~ModuleLoader() {
    dlclose(handle_);
}

QString ModuleLoader::defaultPath() {
    // Beside the program in the build tree; in the private library folder once installed.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QStringLiteral("libkavro_report_module.so"));
    if (QFileInfo::exists(beside))
        return beside;
    // Returned without checking that the file exists; a missing one shows up as the constructor's
    // dlopen error.
    return QDir::cleanPath(
        programFolder.filePath(QStringLiteral(KAVRO_BIN_TO_LIBDIR "/libkavro_report_module.so")));
}

} // namespace host
