/*
 * A host written in C, without Qt of its own: it opens its session through the C interface,
 * loads the report module, binds it, opens a modeless report and then ends the way the scenario
 * says. One scenario per run, so each ends its own process: a crash at exit is a failure too.
 *
 *   c_host <database folder> <module.so> <scenario>
 *
 * The role password comes from KAVRO_ROLE_PASSWORD. Exit code 0: the scenario held; 1: a call
 * failed (the message on stderr); anything else, or a signal: the module crashed.
 *
 * "direct-*" scenarios call the module's exports themselves (dlopen/dlsym), "interface-*" ones
 * through the C interface. The rest of the name is how the host ends: with or without LibExit,
 * with or without unloading the module first.
 */

#include "kavro/host_c.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Ending {
    int libExit;
    int unload;
};

static int parseEnding(const char* scenario, const char* prefix, struct Ending* ending) {
    static const struct {
        const char* suffix;
        struct Ending ending;
    } endings[] = {
        {"libexit-unload", {1, 1}},
        {"libexit-exit", {1, 0}},
        {"unload-without-libexit", {0, 1}},
        {"exit-without-libexit", {0, 0}},
    };
    const size_t prefixLength = strlen(prefix);
    if (strncmp(scenario, prefix, prefixLength) != 0)
        return 0;
    for (size_t i = 0; i < sizeof endings / sizeof endings[0]; ++i) {
        if (strcmp(scenario + prefixLength, endings[i].suffix) == 0) {
            *ending = endings[i].ending;
            return 1;
        }
    }
    return 0;
}

static int check(int status, char* message, const char* what) {
    if (status == KAVRO_HOST_OK)
        return 1;
    fprintf(stderr, "FAIL %s: status %d: %s\n", what, status, message ? message : "(no message)");
    kavro_host_free_message(message);
    return 0;
}

static int runDirect(const char* modulePath, KavroConnectionHandle handle, struct Ending ending) {
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "FAIL dlopen: %s\n", dlerror());
        return 0;
    }
    /* POSIX's way of taking a function from dlsym without an object-to-function cast. */
    DBSyncFunction dbSync = NULL;
    ExRFluxoCaixaDiarioRealizadoFunction openReport = NULL;
    LibExitFunction libExit = NULL;
    *(void**)&dbSync = dlsym(module, "DBSync");
    *(void**)&openReport = dlsym(module, "Ex_RFluxoCaixaDiarioRealizado");
    *(void**)&libExit = dlsym(module, "LibExit");
    if (!dbSync || !openReport || !libExit) {
        fprintf(stderr, "FAIL an export is missing\n");
        return 0;
    }
    dbSync(0, handle, 0);
    openReport(0, 0);
    if (ending.libExit)
        libExit();
    if (ending.unload && dlclose(module) != 0) {
        fprintf(stderr, "FAIL dlclose: %s\n", dlerror());
        return 0;
    }
    return 1;
}

static int runThroughInterface(const char* modulePath, KavroConnectionHandle handle,
                               struct Ending ending) {
    KavroHostModule* module = NULL;
    char* message = NULL;
    if (!check(kavro_host_load_module(modulePath, &module, &message), message, "load"))
        return 0;
    if (!check(kavro_host_dbsync(module, handle, &message), message, "DBSync"))
        return 0;
    if (!check(kavro_host_open_report(module, 0, &message), message, "report"))
        return 0;
    if (ending.libExit && !check(kavro_host_lib_exit(module, &message), message, "LibExit"))
        return 0;
    if (ending.unload && !check(kavro_host_unload_module(module, &message), message, "unload"))
        return 0;
    return 1;
}

int main(int argc, char** argv) {
    struct Ending ending;
    const int direct = argc == 4 && parseEnding(argv[3], "direct-", &ending);
    if (argc != 4 || (!direct && !parseEnding(argv[3], "interface-", &ending))) {
        fprintf(stderr, "usage: c_host <database folder> <module.so> "
                        "(direct|interface)-(libexit-unload|libexit-exit|"
                        "unload-without-libexit|exit-without-libexit)\n");
        return 2;
    }
    const char* rolePassword = getenv("KAVRO_ROLE_PASSWORD");
    KavroHostConnection* connection = NULL;
    KavroConnectionHandle handle = NULL;
    char* message = NULL;
    if (!check(kavro_host_open_sqlite(argv[1], "kavro", rolePassword ? rolePassword : "", 1,
                                      KAVRO_HOST_PORTUGUESE, &connection, &message),
               message, "open"))
        return 1;
    if (!check(kavro_host_connection_handle(connection, &handle, &message), message, "handle"))
        return 1;
    const int held =
        direct ? runDirect(argv[2], handle, ending) : runThroughInterface(argv[2], handle, ending);
    if (!held)
        return 1;
    /* A host that unloads the module also closes its session; one that just ends leaves both. */
    if (ending.unload && !check(kavro_host_close(connection, &message), message, "close"))
        return 1;
    printf("ok %s\n", argv[3]);
    return 0;
}
