#pragma once

#include "LookupSql.h"

#include <QString>

class QRadioButton;

namespace dbe {
class Query;
}

namespace lookup {

// The case mode the three radio buttons choose: upper, lower, or exact when neither is checked.
CaseMode caseModeOf(const QRadioButton& upper, const QRadioButton& lower);

// Writes the search condition for `column`, `operador`, `mode` and the typed `text` between the
// query's marker lines and binds its value. The query is left closed.
void writeSearchCondition(dbe::Query& query, const QString& column, const QString& operador,
                          CaseMode mode, const QString& text);

} // namespace lookup
