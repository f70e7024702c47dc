// The C interface's functions: each one validates what the host passed, then runs inside the
// call guard so that no C++ exception reaches a host that cannot catch it.

#include "HostSession.h"
#include "base/MessageLanguage.h"
#include "hostapi/CallGuard.h"
#include "hostapi/IssuedObjects.h"
#include "hostapi/Refusal.h"
#include "hostapi/ReportModule.h"
#include "kavro/host_c.h"

#include <cstdlib>
#include <memory>

// The functions get unmangled C names and stay exported even when the library is built with hidden
// symbols.
#define KAVRO_HOST_C_EXPORT extern "C" __attribute__((visibility("default")))

// A host holds only a pointer to this. The session lives inside it, so destroying the object ends
// the session too.
struct KavroHostConnection {
    explicit KavroHostConnection(const host::HostOptions& options)
        : session(options) {}
    host::HostSession session;
};

// Constructing one loads the module, so a failed load throws before there is an object to issue.
struct KavroHostModule {
    explicit KavroHostModule(const QString& path)
        : module(path) {}
    hostapi::ReportModule module;
};

namespace {

using hostapi::Refusal;

// Built on the first call, which the language makes safe between threads. Connections and modules
// have separate registries, so a module pointer passed as a connection is not found.
hostapi::IssuedObjects<KavroHostConnection>& connections() {
    static hostapi::IssuedObjects<KavroHostConnection> issued;
    return issued;
}

hostapi::IssuedObjects<KavroHostModule>& modules() {
    static hostapi::IssuedObjects<KavroHostModule> issued;
    return issued;
}

// Has its own status, so a host can tell a stale pointer from a NULL one, which refuseMissing
// reports as KAVRO_HOST_INVALID_ARGUMENT.
[[noreturn]] void refuseUnknownConnection() {
    throw Refusal(KAVRO_HOST_INVALID_OBJECT,
                  base::localized("Conexão desconhecida ou já fechada: esta biblioteca não a "
                                  "abriu ou ela já foi fechada.",
                                  "Conexión desconocida o ya cerrada: esta biblioteca no la "
                                  "abrió o ya fue cerrada.",
                                  "Unknown or already closed connection: this library did not "
                                  "open it or it was already closed."));
}

[[noreturn]] void refuseUnknownModule() {
    throw Refusal(KAVRO_HOST_INVALID_OBJECT,
                  base::localized("Módulo desconhecido ou já descarregado: esta biblioteca não o "
                                  "carregou ou ele já foi descarregado.",
                                  "Módulo desconocido o ya descargado: esta biblioteca no lo "
                                  "cargó o ya fue descargado.",
                                  "Unknown or already unloaded module: this library did not load "
                                  "it or it was already unloaded."));
}

// Turns a host's pointer into a usable object or throws. The reference returned comes from the
// registry's own pointer, which is why a const candidate can yield a non-const connection. Call it
// inside guardedCall, since both refusals are exceptions.
KavroHostConnection& connectionOf(const KavroHostConnection* candidate) {
    if (!candidate)
        hostapi::refuseMissing("connection");
    KavroHostConnection* connection = connections().find(candidate);
    if (!connection)
        refuseUnknownConnection();
    return *connection;
}

// Same rule as connectionOf: NULL and unknown pointers are refused with different statuses, and
// the candidate is never dereferenced.
KavroHostModule& moduleOf(const KavroHostModule* candidate) {
    if (!candidate)
        hostapi::refuseMissing("module");
    KavroHostModule* module = modules().find(candidate);
    if (!module)
        refuseUnknownModule();
    return *module;
}

// NULL and "" both give KAVRO; any other name is upper-cased, so "ana" becomes "ANA".
QString userNameOr(const char* userName) {
    return userName && *userName ? QString::fromUtf8(userName).toUpper() : QStringLiteral("KAVRO");
}

// Opens the session and writes its rows; the language also becomes the messages' language, as
// it will be the module's once it binds.
void openSession(const host::HostOptions& options, int language, KavroHostConnection** connection) {
    // The output is cleared before anything else can fail, so a refused language or a failed
    // opening leaves the host with NULL, not an old pointer.
    if (!connection)
        hostapi::refuseMissing("connection");
    *connection = nullptr;
    // The language is checked before it is set, so a refused number leaves the current one in
    // force. Setting it before the session opens lets messages localized during the opening use it
    // already.
    base::setMessageLanguage(hostapi::requireLanguage(language));
    // The unique_ptr holds the connection until its rows are written. If writing throws, the
    // session is destroyed and the host's pointer stays NULL; only a complete connection is
    // issued.
    auto opened = std::make_unique<KavroHostConnection>(options);
    opened->session.writeModuleParameters(language);
    *connection = connections().add(std::move(opened));
}

} // namespace

// The folder and the role password must not be NULL, though an empty string passes this check;
// user_name may be either. The remaining checks, on the output pointer and the language, are made
// in openSession.
KAVRO_HOST_C_EXPORT int kavro_host_open_sqlite(const char* folder, const char* user_name,
                                               const char* role_password, int company, int language,
                                               KavroHostConnection** connection, char** message) {
    return hostapi::guardedCall(message, [&] {
        if (!folder)
            hostapi::refuseMissing("folder");
        if (!role_password)
            hostapi::refuseMissing("role_password");
        host::HostOptions options;
        options.sqliteFolder = QString::fromUtf8(folder);
        options.userName = userNameOr(user_name);
        options.rolePassword = QString::fromUtf8(role_password);
        options.company = company;
        openSession(options, language, connection);
    });
}

// Differs from the SQLite variant only in its options: conninfo replaces the folder, and no role
// password is taken or set.
KAVRO_HOST_C_EXPORT int kavro_host_open_postgres(const char* conninfo, const char* user_name,
                                                 int company, int language,
                                                 KavroHostConnection** connection, char** message) {
    return hostapi::guardedCall(message, [&] {
        if (!conninfo)
            hostapi::refuseMissing("conninfo");
        host::HostOptions options;
        options.pgConninfo = QString::fromUtf8(conninfo);
        options.userName = userNameOr(user_name);
        options.company = company;
        openSession(options, language, connection);
    });
}

// Gives the host the value to pass to kavro_host_dbsync. The output is cleared before the
// connection is looked up, so an unknown connection leaves NULL there.
KAVRO_HOST_C_EXPORT int kavro_host_connection_handle(const KavroHostConnection* connection,
                                                     KavroConnectionHandle* handle,
                                                     char** message) {
    return hostapi::guardedCall(message, [&] {
        if (!handle)
            hostapi::refuseMissing("handle");
        *handle = nullptr;
        *handle =
            reinterpret_cast<KavroConnectionHandle>(connectionOf(connection).session.handle());
    });
}

// Writes the parameters again on an open connection. The module's DBSync deletes the *BDE* session
// rows it reads, so a later DBSync finds none unless they have been written again.
KAVRO_HOST_C_EXPORT int kavro_host_write_session(KavroHostConnection* connection, int language,
                                                 char** message) {
    return hostapi::guardedCall(message, [&] {
        KavroHostConnection& open = connectionOf(connection);
        // Comes after the connection lookup and validates before writing: a bad pointer or a
        // language such as 4 changes neither the message language nor the rows.
        base::setMessageLanguage(hostapi::requireLanguage(language));
        open.session.writeModuleParameters(language);
    });
}

KAVRO_HOST_C_EXPORT int kavro_host_close(KavroHostConnection* connection, char** message) {
    return hostapi::guardedCall(message, [&] {
        // Called only for its refusals: take alone would return nullptr for an unknown pointer,
        // and the host would be told that the close succeeded.
        connectionOf(connection);
        // take removes the entry before reset destroys the object, so a second close with the same
        // pointer is refused. The registry's lock is already released while the session is torn
        // down.
        connections().take(connection).reset(); // closes the connection
    });
}

KAVRO_HOST_C_EXPORT int kavro_host_load_module(const char* path, KavroHostModule** module,
                                               char** message) {
    return hostapi::guardedCall(message, [&] {
        if (!module)
            hostapi::refuseMissing("module");
        *module = nullptr;
        // NULL and "" both select the module file next to this library.
        const QString file =
            path && *path ? QString::fromUtf8(path) : hostapi::ReportModule::besideThisLibrary();
        *module = modules().add(std::make_unique<KavroHostModule>(file));
    });
}

// An exception the module throws passes through dbSync to guardedCall, which turns it into a
// status and message.
KAVRO_HOST_C_EXPORT int kavro_host_dbsync(KavroHostModule* module, KavroConnectionHandle handle,
                                          char** message) {
    return hostapi::guardedCall(message, [&] { moduleOf(module).module.dbSync(handle); });
}

// Any nonzero value means modal, so 2 reaches the module as 1. A modal call returns only after the
// window has closed.
KAVRO_HOST_C_EXPORT int kavro_host_open_report(KavroHostModule* module, int modal, char** message) {
    return hostapi::guardedCall(message, [&] { moduleOf(module).module.openReport(modal != 0); });
}

// The module stays loaded and issued, so its pointer remains valid: a later kavro_host_dbsync
// starts the module again.
KAVRO_HOST_C_EXPORT int kavro_host_lib_exit(KavroHostModule* module, char** message) {
    return hostapi::guardedCall(message, [&] { moduleOf(module).module.libExit(); });
}

// Works like kavro_host_close: moduleOf refuses unknown pointers, then the entry leaves the
// registry before the module is unloaded.
KAVRO_HOST_C_EXPORT int kavro_host_unload_module(KavroHostModule* module, char** message) {
    return hostapi::guardedCall(message, [&] {
        moduleOf(module);
        modules().take(module).reset(); // dlclose
    });
}

// Messages go back through this function so that the library's own C runtime frees them. NULL is
// accepted and does nothing.
KAVRO_HOST_C_EXPORT void kavro_host_free_message(char* message) {
    std::free(message);
}
