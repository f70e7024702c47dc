#pragma once

#include "dbe/ConnectionHandle.h"
#include "dbe/ParamList.h"

#include <QString>

// Reads the host's "*BDE*" rows of the session table, in their order, as NAME=VALUE lines each
// ended by CR LF, and deletes them.
QString LeParametrosSessao();

namespace library {

// Binds the library to the host's database session (the body of the DBSync export). A session
// whose LANGUAGE is not one of the module's languages leaves the library unbound.
void bindToHostSession(dbe::ConnectionHandle handle);

// The language a parameter list asks for: LANGUAGE as stored, 1 when absent. A value that is not
// 1, 2 or 3 throws dbe::DbError.
int languageFromParams(const dbe::ParamList& params);

} // namespace library
