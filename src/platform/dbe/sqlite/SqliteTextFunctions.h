#pragma once

#include <sqlite3.h>

namespace dbe::sqlite {

// Replaces SQLite's upper() and lower(), which change only the ASCII letters, with ones that
// follow Unicode as the database servers do, so that a search for "SÃO" finds "são". Returns
// SQLite's result code.
int registerUnicodeCaseFunctions(sqlite3* db);

} // namespace dbe::sqlite
