#pragma once

#include <QString>

namespace dbe::postgres {

// The user's message for an error the server raised: a lead in the module's language chosen by
// the error's SQLSTATE, then the server's own text as the technical detail. Errors the
// application's functions raise themselves (a RAISE, whatever its SQLSTATE: `sourceFunction` is
// the server's routine that raised it) carry the application's text and come back unchanged.
QString serverErrorMessage(const char* sqlState, const char* sourceFunction,
                           const QString& serverText);

} // namespace dbe::postgres
