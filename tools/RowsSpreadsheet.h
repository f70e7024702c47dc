#pragma once

#include <QString>

namespace dbe {
class Query;
}

namespace runner {

// Writes every row of an open query into the sheet "Relatório" of a new workbook at `path`:
// the field names on the first row, then one row per record, numbers as numbers and dates as
// dates, nulls as empty cells, streamed into a file that replaces `path` only once complete.
// Throws workbook::WorkbookError naming the file on any failure (the earlier file then stays), a
// database error included.
void writeRowsSpreadsheet(dbe::Query& query, const QString& path);

} // namespace runner
