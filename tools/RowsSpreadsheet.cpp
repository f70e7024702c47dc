#include "RowsSpreadsheet.h"

#include "dbe/Field.h"
#include "dbe/Query.h"
#include "workbook/Workbook.h"

#include <stdexcept>

namespace runner {
namespace {

void check(const workbook::Status& status) {
    if (!status.ok())
        throw std::runtime_error(status.message().toStdString());
}

void writeCell(workbook::Worksheet& sheet, int column, int row, const dbe::Field& field) {
    if (field.isNull())
        return;
    switch (field.type()) {
    case dbe::FieldType::Integer:
        check(sheet.writeInteger(column, row, field.asInteger()));
        break;
    case dbe::FieldType::Float:
        check(sheet.writeFloat(column, row, field.asFloat()));
        break;
    case dbe::FieldType::Date:
    case dbe::FieldType::DateTime:
        check(sheet.writeDateTime(column, row, field.asDateTime()));
        break;
    default:
        check(sheet.writeText(column, row, field.asString()));
        break;
    }
}

} // namespace

void writeRowsSpreadsheet(dbe::Query& query, const QString& path) {
    workbook::Workbook book;
    check(book.renameWorksheet(0, QStringLiteral("Relatório")));
    workbook::Worksheet& sheet = *book.worksheet(0);
    const int fields = query.fieldCount();
    for (int c = 0; c < fields; ++c)
        check(sheet.writeText(c, 0, query.field(c).name()));
    int row = 0;
    for (query.first(); !query.eof(); query.next()) {
        ++row;
        for (int c = 0; c < fields; ++c)
            writeCell(sheet, c, row, query.field(c));
    }
    query.first();
    check(book.save(path));
}

} // namespace runner
