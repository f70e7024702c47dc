/*
 * Keeps cells in a jagged grid: a vector of rows, each only as long as its rightmost written
 * column. The typed writers all end in put(), which checks the position and grows the grid, so bad
 * input throws at the call that supplied it. Column widths live in a separate map that clearing
 * the cells does not touch.
 */
#include "Worksheet.h"

#include "WorkbookError.h"
#include "base/OleDate.h"

#include <xlsxwriter.h>

namespace workbook {

namespace {

// Excel's longest cell text, in characters.
constexpr qsizetype kMaxTextLength = 32767;

// Indexes are 0-based, so the limits themselves are refused: column 16383 passes, 16384 throws.
void checkCell(int column, int row) {
    if (column < 0 || column >= LXW_COL_MAX || row < 0 || row >= LXW_ROW_MAX)
        throw WorkbookError::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
}

} // namespace

Worksheet::Worksheet(QString name)
    : name_(std::move(name)) {}

void Worksheet::clear() {
    rows_.clear();
    // clear() alone would keep the row vector's capacity.
    rows_.shrink_to_fit();
}

void Worksheet::put(int column, int row, Cell value) {
    // Must precede the casts below, which would turn a negative index into a huge size.
    checkCell(column, row);
    if (std::size_t(row) >= rows_.size())
        rows_.resize(std::size_t(row) + 1);
    std::vector<Cell>& cells = rows_[std::size_t(row)];
    if (std::size_t(column) >= cells.size())
        cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = std::move(value);
}

// size() counts UTF-16 units, never fewer than the characters, so only long texts pay for the
// conversion: 20000 emoji are 40000 units but still pass.
void Worksheet::writeText(int column, int row, const QString& text) {
    // Excel's limit; libxlsxwriter would only say so when the file is written.
    if (text.size() > kMaxTextLength && text.toUcs4().size() > kMaxTextLength)
        throw WorkbookError::fromLibrary(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED);
    put(column, row, text.toStdString());
}

void Worksheet::writeFloat(int column, int row, double value) {
    put(column, row, value);
}

void Worksheet::writeInteger(int column, int row, std::int64_t value) {
    put(column, row, value);
}

void Worksheet::writeDateTime(int column, int row, double oleDays) {
    put(column, row, DateTimeValue{oleDays});
}

// An invalid date still writes a cell, holding day 0.
void Worksheet::writeDateTime(int column, int row, const QDateTime& value) {
    writeDateTime(column, row, value.isValid() ? base::toOleDate(value) : 0.0);
}

void Worksheet::ensureColumn(int column) {
    checkCell(column, 0);
    columns_.try_emplace(column, kDefaultColumnWidth);
}

void Worksheet::setColumnWidth(int column, double width) {
    checkCell(column, 0);
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(width >= 0 && width <= 255))
        throw WorkbookError::fromLibrary(LXW_ERROR_PARAMETER_VALIDATION);
    columns_[column] = width;
}

double Worksheet::columnWidth(int column) const {
    const auto it = columns_.find(column);
    return it == columns_.end() ? kDefaultColumnWidth : it->second;
}

// The pointer leads into the row's own storage; a later write or clear() can invalidate it.
const Cell* Worksheet::cell(int column, int row) const {
    if (row < 0 || std::size_t(row) >= rows_.size())
        return nullptr;
    const std::vector<Cell>& cells = rows_[std::size_t(row)];
    if (column < 0 || std::size_t(column) >= cells.size() || isBlank(cells[std::size_t(column)]))
        return nullptr;
    return &cells[std::size_t(column)];
}

} // namespace workbook
