/*
 * Streams cells into a workbook file, with sheets addressed by their order of adding. open() comes
 * first, then addWorksheet(), then the cells of each sheet in row order, and close() last. Each
 * cell writer has check() validate the position and advance the sheet's current row, and written()
 * count the row once the library has taken the cell. close() hands those counts to WorkbookFile,
 * which compares them with the finished package.
 */
#include "WorkbookWriter.h"

#include "LibraryMessages.h"
#include "WorkbookError.h"
#include "WorkbookFile.h"

#include <cmath>
#include <xlsxwriter.h>

namespace workbook {

namespace {

// Excel counts 1900 as a leap year, so its serial numbers before 1 March 1900 are one lower than
// the days since 30 December 1899.
double excelSerial(double oleDays) {
    // 28 February 1900 is 60 days on and becomes 59, while 1 March stays 61; the skipped 60 is
    // Excel's 29 February. Values below 1, such as a time alone, stay as they are.
    return (oleDays >= 1 && oleDays < 61) ? oleDays - 1 : oleDays;
}

} // namespace

// Keeps the two date formats beside the file whose workbook owns them, so that they go out of use
// together.
struct WorkbookWriter::Book {
    explicit Book(const QString& path)
        : file(path) {}
    WorkbookFile file;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
};

WorkbookWriter::WorkbookWriter() = default;

WorkbookWriter::~WorkbookWriter() = default; // an unclosed book is freed unwritten

void WorkbookWriter::open(const QString& path) {
    // A book already open must be closed first, or its unwritten content would be lost.
    if (book_)
        throw WorkbookError::fromLibrary(LXW_ERROR_PARAMETER_VALIDATION);
    // Built in a local and moved into book_ at the end, so a failure on the way leaves the writer
    // unopened.
    auto book = std::make_unique<Book>(path);
    lxw_workbook* handle = book->file.handle();
    book->date = workbook_add_format(handle);
    book->dateTime = workbook_add_format(handle);
    if (!book->date || !book->dateTime)
        book->file.fail(libraryMessage(LXW_ERROR_MEMORY_MALLOC_FAILED));
    format_set_num_format(book->date, "dd/mm/yyyy");
    format_set_num_format(book->dateTime, "dd/mm/yyyy hh:mm:ss");
    book_ = std::move(book);
    sheets_.clear();
}

void WorkbookWriter::addWorksheet(const QString& name) {
    if (!book_)
        throw WorkbookError::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    const QByteArray utf8 = name.toUtf8();
    // Checked first because the library also returns null for a bad name, which would be taken
    // below for a lack of memory.
    checkLibrary(workbook_validate_sheet_name(book_->file.handle(), utf8.constData()));
    lxw_worksheet* out = workbook_add_worksheet(book_->file.handle(), utf8.constData());
    if (!out)
        throw WorkbookError::fromLibrary(LXW_ERROR_MEMORY_MALLOC_FAILED);
    sheets_.push_back({out});
}

void WorkbookWriter::setColumnWidth(int sheet, int column, double width) {
    if (!book_ || sheet < 0 || sheet >= worksheetCount() || column < 0 || column >= LXW_COL_MAX)
        throw WorkbookError::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    book_->file.check(worksheet_set_column(sheets_[std::size_t(sheet)].out, lxw_col_t(column),
                                           lxw_col_t(column), width, nullptr));
}

// Must run before each cell is written. Staying on the same row is allowed, as the library still
// holds that row in memory, but earlier rows are already flushed. The messages give rows counted
// from 1.
void WorkbookWriter::check(int sheet, int column, int row) {
    if (!book_ || sheet < 0 || sheet >= worksheetCount() || column < 0 || column >= LXW_COL_MAX ||
        row < 0 || row >= LXW_ROW_MAX)
        throw WorkbookError::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    Sheet& target = sheets_[std::size_t(sheet)];
    if (row < target.lastRow)
        throw WorkbookError(QStringLiteral("rows are written in order: row %1 comes after row %2")
                                .arg(row + 1)
                                .arg(target.lastRow + 1));
    target.lastRow = row;
}

// The package check counts the rows that hold a cell; the library writes no row for a cell it
// ignores (an empty text), so only a cell it took counts.
void WorkbookWriter::written(int sheet, int row) {
    Sheet& target = sheets_[std::size_t(sheet)];
    if (row > target.lastWrittenRow) {
        target.lastWrittenRow = row;
        ++target.rows;
    }
}

void WorkbookWriter::writeText(int sheet, int column, int row, const QString& text) {
    writeUtf8(sheet, column, row, text.toStdString());
}

void WorkbookWriter::writeUtf8(int sheet, int column, int row, const std::string& text) {
    // Comes before the test for empty text, so an empty cell still has its position checked and
    // moves the current row on.
    check(sheet, column, row);
    if (text.empty())
        return; // the library writes no cell for it
    book_->file.check(worksheet_write_string(sheets_[std::size_t(sheet)].out, lxw_row_t(row),
                                             lxw_col_t(column), text.c_str(), nullptr));
    written(sheet, row);
}

void WorkbookWriter::writeFloat(int sheet, int column, int row, double value) {
    check(sheet, column, row);
    book_->file.check(worksheet_write_number(sheets_[std::size_t(sheet)].out, lxw_row_t(row),
                                             lxw_col_t(column), value, nullptr));
    written(sheet, row);
}

void WorkbookWriter::writeInteger(int sheet, int column, int row, std::int64_t value) {
    // Excel stores numbers as doubles, so integers beyond 2^53 in size may be rounded.
    writeFloat(sheet, column, row, double(value));
}

void WorkbookWriter::writeDateTime(int sheet, int column, int row, double oleDays) {
    check(sheet, column, row);
    // A fraction of a day means a time: 45000.5 is shown with 12:00:00, while 45000 is shown as a
    // date alone. A value at exactly midnight is therefore shown without its time.
    const bool hasTime = oleDays != std::floor(oleDays);
    book_->file.check(worksheet_write_number(sheets_[std::size_t(sheet)].out, lxw_row_t(row),
                                             lxw_col_t(column), excelSerial(oleDays),
                                             hasTime ? book_->dateTime : book_->date));
    written(sheet, row);
}

// Picks the writer by the type the cell holds. A cell holding none of these types writes nothing
// and leaves the current row where it was.
void WorkbookWriter::writeCell(int sheet, int column, int row, const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell))
        writeUtf8(sheet, column, row, *text);
    else if (const auto* number = std::get_if<double>(&cell))
        writeFloat(sheet, column, row, *number);
    else if (const auto* integer = std::get_if<std::int64_t>(&cell))
        writeInteger(sheet, column, row, *integer);
    else if (const auto* date = std::get_if<DateTimeValue>(&cell))
        writeDateTime(sheet, column, row, date->days);
}

void WorkbookWriter::close() {
    if (!book_)
        throw WorkbookError::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    // The counts are copied out before sheets_ is cleared, in the order the sheets were added.
    std::vector<long long> rows;
    for (const Sheet& sheet : sheets_)
        rows.push_back(sheet.rows);
    // Written or failed, the book is done with: a failed one cannot be completed.
    const std::unique_ptr<Book> book = std::move(book_);
    sheets_.clear();
    // If this throws, the local book is destroyed on the way out and the writer can be opened
    // again.
    book->file.close(rows);
}

} // namespace workbook
