#include "forms/QueryRowsWriter.h"

#include "base/OleDate.h"
#include "dbe/Query.h"
#include "workbook/WorkbookWriter.h"

#include <vector>

namespace forms {
namespace {

// A date field is a day, whatever time of day a driver hands back with it.
QDateTime fieldDateTime(const dbe::Field& field) {
    if (field.type() == dbe::FieldType::Date)
        return QDateTime(field.asDate(), QTime(0, 0));
    return field.asDateTime();
}

void writeCell(workbook::WorkbookWriter& out, int sheet, int column, int row,
               const dbe::Field& field, CellRules rules) {
    if (field.isNull() && rules == CellRules::AsStored)
        return;
    switch (field.type()) {
    case dbe::FieldType::Float:
        out.writeFloat(sheet, column, row, field.asFloat());
        break;
    case dbe::FieldType::Integer:
        out.writeInteger(sheet, column, row, field.asInteger());
        break;
    case dbe::FieldType::Date:
    case dbe::FieldType::DateTime: {
        const QDateTime value = field.isNull() ? QDateTime() : fieldDateTime(field);
        out.writeDateTime(sheet, column, row, value.isValid() ? base::toOleDate(value) : 0.0);
        break;
    }
    default:
        out.writeText(sheet, column, row,
                      rules == CellRules::AsShown ? field.displayText() : field.asString());
        break;
    }
}

} // namespace

void writeQueryRows(dbe::Query& query, workbook::WorkbookWriter& out, int sheet, CellRules rules) {
    query.first();
    const int fieldCount = query.fieldCount();
    std::vector<dbe::Field> fields;
    fields.reserve(std::size_t(fieldCount));
    for (int c = 0; c < fieldCount; ++c) {
        fields.push_back(query.field(c));
        out.writeText(sheet, c, 0, fields.back().name());
    }
    // Each record goes to the file as it is read, so a large result costs no more memory than a
    // small one.
    for (int row = 1; !query.eof(); ++row, query.next())
        for (int c = 0; c < fieldCount; ++c)
            writeCell(out, sheet, c, row, fields[std::size_t(c)], rules);
}

} // namespace forms
