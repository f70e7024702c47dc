#pragma once

#include "dbe/DbeExport.h"

#include <QString>

namespace dbe::sqlite {

// The user's message for an error SQLite reported: a lead in the module's language chosen by the
// primary result code, then the engine's own text as the technical detail. Texts the
// application raises itself (a trigger's RAISE, an error of one of its SQL functions) carry the
// application's words and come back unchanged.
// Shared with the SQLite server library, whose own statements fail the same way.
DBE_EXPORT QString engineErrorMessage(int extendedCode, const QString& engineText);

} // namespace dbe::sqlite
