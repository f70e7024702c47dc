#pragma once

#include <QString>

namespace lookup {

// The title a lookup shows for a column of its statement. The statements name their columns for
// the user ("Código", "Empresa"); those names stay the SQL's, and the module's language gives the
// title shown in the grid and in the column chooser.
QString columnTitle(const QString& columnName);

} // namespace lookup
