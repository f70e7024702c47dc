#pragma once

#include "dbe/ConnectionHandle.h"
#include "dbe/ParamList.h"

#include <QString>

// Reads the host's "*BDE*" rows of the session table, in their order, as NAME=VALUE lines each
// ended by CR LF, and deletes them.
QString LeParametrosSessao();

namespace library {

// Binds the library to the host's database session (the body of the DBSync export).
void bindToHostSession(dbe::ConnectionHandle handle);

// The language a parameter list asks for: LANGUAGE as stored, 1 when absent or not an integer.
int languageFromParams(const dbe::ParamList& params);

} // namespace library
