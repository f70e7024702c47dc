#include "RowsSpreadsheet.h"

#include "dbe/Query.h"
#include "forms/QueryRowsWriter.h"
#include "workbook/WorkbookError.h"
#include "workbook/WorkbookWriter.h"

#include <stdexcept>

namespace runner {

void writeRowsSpreadsheet(dbe::Query& query, const QString& path) {
    try {
        // The file replaces `path` only once complete.
        workbook::WorkbookWriter out;
        out.open(path);
        out.addWorksheet(QStringLiteral("Relatório"));
        forms::writeQueryRows(query, out, 0, forms::CellRules::AsStored);
        query.first();
        out.close();
    } catch (const std::runtime_error& e) {
        // A database error while reading the rows fails the file as well.
        throw workbook::WorkbookError(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                                          .arg(path, QString::fromUtf8(e.what())));
    }
}

} // namespace runner
