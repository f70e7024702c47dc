#pragma once

#include "kavro/report_module.h"

#include <QString>

namespace hostapi {

// The report module loaded with dlopen, its three exports resolved. The destructor unloads it.
class ReportModule {
public:
    // Throws Refusal (KAVRO_HOST_LOAD_ERROR) with the loader's text as the detail.
    explicit ReportModule(const QString& path);
    ~ReportModule();

    ReportModule(const ReportModule&) = delete;
    ReportModule& operator=(const ReportModule&) = delete;

    // The exports; a C++ exception from the module passes through.
    void dbSync(KavroConnectionHandle handle) const { dbSync_(0, handle, 0); }
    void openReport(bool modal) const { openReport_(0, modal ? 1 : 0); }
    void libExit() const { libExit_(); }

    // libkavro_report_module.so in the folder of this library.
    static QString besideThisLibrary();

private:
    void* handle_ = nullptr;
    DBSyncFunction dbSync_ = nullptr;
    ExRFluxoCaixaDiarioRealizadoFunction openReport_ = nullptr;
    LibExitFunction libExit_ = nullptr;
};

} // namespace hostapi
