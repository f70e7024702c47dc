#pragma once

/*
 * The report module's host interface. A host loads the module with dlopen, resolves these
 * three functions by name, and calls them on its user-interface thread in this order:
 *
 *   1. DBSync, once its own database connection is open (through the database engine the
 *      module shares, libkavro_dbe) and the session rows named "*BDE*<parameter>" are written
 *      in kavro.kavro_session;
 *   2. Ex_RFluxoCaixaDiarioRealizado, any number of times;
 *   3. LibExit; then dlclose.
 *
 * Failures: none of the functions returns a value. A failure travels out as a C++ exception
 * derived from std::exception (dbe::DbError for database failures), so a C++ host calls them
 * inside try/catch and shows what().
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The opaque, pointer-sized handle of a connection the database engine issued. */
typedef struct ConnectionToken* KavroConnectionHandle;

/* Binds the module to the host's database session. The first and last values are ignored. */
void DBSync(uint32_t reserved1, KavroConnectionHandle handle, uint32_t reserved2);

/* Opens a new daily realized cash-flow report window; any non-zero `modal` means modal. */
void Ex_RFluxoCaixaDiarioRealizado(uint32_t reserved, unsigned char modal);

/* Releases the module's windows and data module before the host unloads it. */
void LibExit(void);

typedef void (*DBSyncFunction)(uint32_t, KavroConnectionHandle, uint32_t);
typedef void (*ExRFluxoCaixaDiarioRealizadoFunction)(uint32_t, unsigned char);
typedef void (*LibExitFunction)(void);

#ifdef __cplusplus
}
#endif
