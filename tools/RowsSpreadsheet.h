#pragma once

#include <QString>

namespace dbe {
class Query;
}

namespace runner {

// Writes every row of an open query into the sheet "Relatório" of a new workbook at `path`:
// the field names on the first row, then one row per record, numbers as numbers and dates as
// dates. Throws std::runtime_error with the workbook library's text on failure.
void writeRowsSpreadsheet(dbe::Query& query, const QString& path);

} // namespace runner
