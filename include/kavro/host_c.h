#ifndef KAVRO_HOST_C_H
#define KAVRO_HOST_C_H

/*
 * The report module for hosts written in C or any language with a C foreign-function
 * interface (Python's ctypes, ...): libkavro_host_c.so.
 *
 * It does for such a host what a C++ host does itself: opens the host's database connection
 * through the database engine the module shares and prepares its session (application role,
 * national language settings, company, the session rows the module reads when it binds), loads
 * the module, and calls its three exports. No C++ exception ever reaches the host: every
 * function returns a status (KAVRO_HOST_OK or one of the errors below) and, on failure, a
 * message in the module's language (UTF-8) that the host frees with kavro_host_free_message.
 * Pass NULL as `message` to get the status only.
 *
 * Call everything from one thread, the one that runs the host's user interface: the module's
 * windows live on it. The host needs no Qt of its own: the module makes the Qt application
 * object it needs, and nothing of it runs after the process's exit, whether or not the host
 * calls kavro_host_lib_exit or kavro_host_unload_module first.
 *
 * The usual order:
 *   kavro_host_open_sqlite (or kavro_host_open_postgres)  -> connection
 *   kavro_host_connection_handle                          -> handle
 *   kavro_host_load_module                                -> module
 *   kavro_host_dbsync(module, handle)
 *   kavro_host_open_report(module, modal) any number of times
 *   kavro_host_lib_exit(module); kavro_host_unload_module(module); kavro_host_close(connection)
 * DBSync consumes the session rows: before binding again, write them with
 * kavro_host_write_session.
 */

#include "kavro/report_module.h"

#ifdef __cplusplus
extern "C" {
#endif

enum KavroHostStatus {
    KAVRO_HOST_OK = 0,
    /* A required pointer is NULL, or the language is not 1, 2 or 3. */
    KAVRO_HOST_INVALID_ARGUMENT = 1,
    /* A connection or module this library did not issue, or one already closed. */
    KAVRO_HOST_INVALID_OBJECT = 2,
    /* The database refused or failed (cannot connect, invalid connection handle, ...). */
    KAVRO_HOST_DATABASE_ERROR = 3,
    /* The module failed (not bound, no Qt application object it can use, ...). */
    KAVRO_HOST_MODULE_ERROR = 4,
    /* The module file cannot be loaded or lacks one of its exports. */
    KAVRO_HOST_LOAD_ERROR = 5
};

/* Languages of the module and of its messages. */
enum KavroHostLanguage {
    KAVRO_HOST_PORTUGUESE = 1,
    KAVRO_HOST_SPANISH = 2,
    KAVRO_HOST_ENGLISH = 3
};

typedef struct KavroHostConnection KavroHostConnection;
typedef struct KavroHostModule KavroHostModule;

/*
 * Opens a session on the embedded SQLite database in `folder` as `user_name` (NULL: "KAVRO"),
 * enables the application role with `role_password`, sets the company and writes the session
 * rows for `language`.
 */
int kavro_host_open_sqlite(const char* folder, const char* user_name, const char* role_password,
                           int company, int language, KavroHostConnection** connection,
                           char** message);

/*
 * Opens a session on a PostgreSQL server (`conninfo`, in libpq's syntax), takes the
 * application role, sets the company and writes the session rows for `language` with
 * `user_name` (NULL: "KAVRO").
 */
int kavro_host_open_postgres(const char* conninfo, const char* user_name, int company, int language,
                             KavroHostConnection** connection, char** message);

/* The engine's handle of the connection, for kavro_host_dbsync (or the module's DBSync). */
int kavro_host_connection_handle(const KavroHostConnection* connection,
                                 KavroConnectionHandle* handle, char** message);

/* Writes the session rows again (DBSync consumed them), for `language`. */
int kavro_host_write_session(KavroHostConnection* connection, int language, char** message);

/* Closes the connection; `connection` is invalid afterwards. */
int kavro_host_close(KavroHostConnection* connection, char** message);

/*
 * Loads the report module from `path` (NULL or "": libkavro_report_module.so beside this
 * library) and resolves its three exports.
 */
int kavro_host_load_module(const char* path, KavroHostModule** module, char** message);

/* The module's exports. `modal` non-zero opens a modal report, returning when it is closed. */
int kavro_host_dbsync(KavroHostModule* module, KavroConnectionHandle handle, char** message);
int kavro_host_open_report(KavroHostModule* module, int modal, char** message);
int kavro_host_lib_exit(KavroHostModule* module, char** message);

/* Unloads the module (dlclose); `module` is invalid afterwards. */
int kavro_host_unload_module(KavroHostModule* module, char** message);

/* Frees a message this library returned; NULL is allowed. */
void kavro_host_free_message(char* message);

#ifdef __cplusplus
}
#endif

#endif /* KAVRO_HOST_C_H */
