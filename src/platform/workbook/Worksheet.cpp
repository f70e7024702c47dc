#include "Worksheet.h"

#include "dbe/OleDate.h"

#include <xlsxwriter.h>

namespace workbook {

namespace {

// Excel's longest cell text, in characters.
constexpr qsizetype kMaxTextLength = 32767;

Status checkCell(int column, int row) {
    if (column < 0 || column >= LXW_COL_MAX || row < 0 || row >= LXW_ROW_MAX)
        return Status::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    return {};
}

} // namespace

Worksheet::Worksheet(QString name)
    : name_(std::move(name)) {}

void Worksheet::clear() {
    rows_.clear();
    rows_.shrink_to_fit();
}

Status Worksheet::put(int column, int row, Cell value) {
    if (Status status = checkCell(column, row); !status)
        return status;
    if (std::size_t(row) >= rows_.size())
        rows_.resize(std::size_t(row) + 1);
    std::vector<Cell>& cells = rows_[std::size_t(row)];
    if (std::size_t(column) >= cells.size())
        cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = std::move(value);
    return {};
}

Status Worksheet::writeText(int column, int row, const QString& text) {
    // Excel's limit; libxlsxwriter would only say so when the file is written.
    if (text.size() > kMaxTextLength && text.toUcs4().size() > kMaxTextLength)
        return Status::fromLibrary(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED);
    return put(column, row, text.toStdString());
}

Status Worksheet::writeFloat(int column, int row, double value) {
    return put(column, row, value);
}

Status Worksheet::writeInteger(int column, int row, std::int64_t value) {
    return put(column, row, value);
}

Status Worksheet::writeDateTime(int column, int row, double oleDays) {
    return put(column, row, DateTimeValue{oleDays});
}

Status Worksheet::writeDateTime(int column, int row, const QDateTime& value) {
    return writeDateTime(column, row, value.isValid() ? dbe::toOleDate(value) : 0.0);
}

Status Worksheet::ensureColumn(int column) {
    if (Status status = checkCell(column, 0); !status)
        return status;
    columns_.try_emplace(column, kDefaultColumnWidth);
    return {};
}

Status Worksheet::setColumnWidth(int column, double width) {
    if (Status status = checkCell(column, 0); !status)
        return status;
    if (!(width >= 0 && width <= 255))
        return Status::fromLibrary(LXW_ERROR_PARAMETER_VALIDATION);
    columns_[column] = width;
    return {};
}

double Worksheet::columnWidth(int column) const {
    const auto it = columns_.find(column);
    return it == columns_.end() ? kDefaultColumnWidth : it->second;
}

const Cell* Worksheet::cell(int column, int row) const {
    if (row < 0 || std::size_t(row) >= rows_.size())
        return nullptr;
    const std::vector<Cell>& cells = rows_[std::size_t(row)];
    if (column < 0 || std::size_t(column) >= cells.size() || isBlank(cells[std::size_t(column)]))
        return nullptr;
    return &cells[std::size_t(column)];
}

} // namespace workbook
