// A Qt console host: it makes a QCoreApplication (no widgets), opens its session and calls the
// module's exports. The module cannot show a window beside a QCoreApplication; every call must
// say so as an exception the host catches, and the process must end normally.
//
//   core_application_host <module.so>
//
// Exit code 0: every call failed with the clear message; 1: a check failed; anything else, or a
// signal: the module crashed or aborted.

#include "HostSession.h"
#include "KavroTestDatabase.h"
#include "kavro/report_module.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <string>

namespace {

// The call fails with the message that names the missing QApplication.
bool failsClearly(const char* name, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        const std::string message = e.what();
        if (message.find("QCoreApplication") != std::string::npos &&
            message.find("QApplication") != std::string::npos)
            return true;
        std::fprintf(stderr, "FAIL %s: unexpected message: %s\n", name, e.what());
        return false;
    }
    std::fprintf(stderr, "FAIL %s: no error\n", name);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: core_application_host <module.so>\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    try {
        kavro::test::KavroTestDatabase database;
        host::HostOptions options;
        options.sqliteFolder = database.folder();
        options.rolePassword = database.rolePassword();
        host::HostSession session(options);
        session.writeModuleParameters(1);

        void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "FAIL dlopen: %s\n", dlerror());
            return 1;
        }
        const auto dbSync = reinterpret_cast<DBSyncFunction>(dlsym(module, "DBSync"));
        const auto openReport = reinterpret_cast<ExRFluxoCaixaDiarioRealizadoFunction>(
            dlsym(module, "Ex_RFluxoCaixaDiarioRealizado"));
        const auto handle = reinterpret_cast<KavroConnectionHandle>(session.handle());
        const bool held = failsClearly("DBSync", [&] { dbSync(0, handle, 0); }) &&
                          failsClearly("Ex_RFluxoCaixaDiarioRealizado", [&] { openReport(0, 1); });
        if (!held)
            return 1;
        std::printf("ok: %s\n", "every call refused with a clear message");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL %s\n", e.what());
        return 1;
    }
    return 0; // without LibExit or dlclose: the process ends with the module loaded
}
