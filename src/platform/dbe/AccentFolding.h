#pragma once

#include "dbe/DbeExport.h"

#include <QString>

namespace dbe {

// Searches that ignore accents compare both sides folded: each accented Latin letter becomes
// its plain letter, case kept ("Ação" -> "Acao"). The same letters fold in the SQLite
// connection's function `kavro_sem_acento` and in PostgreSQL's `kavro.sem_acento`, so both
// servers find the same rows.
DBE_EXPORT QString accentFolded(const QString& text);

// The accented letters and, position by position, their plain letters.
DBE_EXPORT const QString& accentedLetters();
DBE_EXPORT const QString& plainLetters();

} // namespace dbe
