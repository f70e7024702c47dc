#include "RowsSpreadsheet.h"

#include "dbe/Field.h"
#include "dbe/OleDate.h"
#include "dbe/Query.h"
#include "workbook/WorkbookWriter.h"

#include <stdexcept>

namespace runner {
namespace {

void check(const workbook::Status& status) {
    if (!status.ok())
        throw std::runtime_error(status.message().toStdString());
}

void writeCell(workbook::WorkbookWriter& out, int column, int row, const dbe::Field& field) {
    if (field.isNull())
        return;
    switch (field.type()) {
    case dbe::FieldType::Integer:
        check(out.writeInteger(0, column, row, field.asInteger()));
        break;
    case dbe::FieldType::Float:
        check(out.writeFloat(0, column, row, field.asFloat()));
        break;
    case dbe::FieldType::Date:
    case dbe::FieldType::DateTime: {
        const QDateTime value = field.asDateTime();
        check(out.writeDateTime(0, column, row, value.isValid() ? dbe::toOleDate(value) : 0.0));
        break;
    }
    default:
        check(out.writeText(0, column, row, field.asString()));
        break;
    }
}

void writeRows(dbe::Query& query, const QString& path) {
    // Rows go to the file as they are read; the file replaces `path` only once complete.
    workbook::WorkbookWriter out;
    check(out.open(path));
    check(out.addWorksheet(QStringLiteral("Relatório")));
    const int fields = query.fieldCount();
    for (int c = 0; c < fields; ++c)
        check(out.writeText(0, c, 0, query.field(c).name()));
    int row = 0;
    for (query.first(); !query.eof(); query.next()) {
        ++row;
        for (int c = 0; c < fields; ++c)
            writeCell(out, c, row, query.field(c));
    }
    query.first();
    check(out.close());
}

} // namespace

void writeRowsSpreadsheet(dbe::Query& query, const QString& path) {
    try {
        writeRows(query, path);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                                     .arg(path, QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

} // namespace runner
