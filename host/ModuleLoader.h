#pragma once

#include "kavro/report_module.h"

#include <QString>

namespace host {

// The report module loaded with dlopen, with its three exports resolved. Unloads on destruction.
class ModuleLoader {
public:
    // Throws std::runtime_error with the loader's message when the file cannot be loaded or an
    // export is missing.
    explicit ModuleLoader(const QString& path);
    ~ModuleLoader();

    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    DBSyncFunction dbSync() const { return dbSync_; }
    ExRFluxoCaixaDiarioRealizadoFunction openReport() const { return openReport_; }
    LibExitFunction libExit() const { return libExit_; }

    // The module file beside the running program.
    static QString defaultPath();

private:
    void* handle_ = nullptr;
    DBSyncFunction dbSync_ = nullptr;
    ExRFluxoCaixaDiarioRealizadoFunction openReport_ = nullptr;
    LibExitFunction libExit_ = nullptr;
};

} // namespace host
