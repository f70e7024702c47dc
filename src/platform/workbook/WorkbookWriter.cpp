#include "WorkbookWriter.h"

#include "LxwHandles.h"
#include "PackageCheck.h"
#include "io/FileWriteError.h"
#include "io/SafeFileWriter.h"

#include <QFile>
#include <cmath>

namespace workbook {

namespace {

// Excel counts 1900 as a leap year, so its serial numbers before 1 March 1900 are one lower than
// the days since 30 December 1899.
double excelSerial(double oleDays) {
    return (oleDays >= 1 && oleDays < 61) ? oleDays - 1 : oleDays;
}

Status fileFailure(const io::FileWriteError& error) {
    const Status library = Status::fromLibrary(LXW_ERROR_CREATING_XLSX_FILE);
    return {library.code(), library.message() + QStringLiteral(": ") + error.message()};
}

} // namespace

struct WorkbookWriter::Book {
    LxwWorkbookPtr handle;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
};

WorkbookWriter::WorkbookWriter() = default;

WorkbookWriter::~WorkbookWriter() = default; // an unclosed book is freed unwritten

Status WorkbookWriter::open(const QString& path) {
    if (book_)
        return Status::fromLibrary(LXW_ERROR_PARAMETER_VALIDATION);
    if (path.isEmpty())
        return Status::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    try {
        file_ = std::make_unique<io::SafeFileWriter>(path);
    } catch (const io::FileWriteError& error) {
        return fileFailure(error);
    }
    lxw_workbook_options options{};
    options.constant_memory = 1;
    const QByteArray name = QFile::encodeName(file_->temporaryName());
    auto book = std::make_unique<Book>();
    book->handle.reset(workbook_new_opt(name.constData(), &options));
    if (!book->handle) {
        file_.reset();
        return Status::fromLibrary(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    book->date = workbook_add_format(book->handle.get());
    format_set_num_format(book->date, "dd/mm/yyyy");
    book->dateTime = workbook_add_format(book->handle.get());
    format_set_num_format(book->dateTime, "dd/mm/yyyy hh:mm:ss");
    book_ = std::move(book);
    sheets_.clear();
    return {};
}

Status WorkbookWriter::failed(Status status) {
    // A failed write leaves a book that cannot be completed; nothing of it is kept.
    book_.reset();
    file_.reset();
    sheets_.clear();
    return status;
}

Status WorkbookWriter::addWorksheet(const QString& name) {
    if (!book_)
        return Status::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    const QByteArray utf8 = name.toUtf8();
    if (lxw_error error = workbook_validate_sheet_name(book_->handle.get(), utf8.constData()))
        return Status::fromLibrary(error);
    lxw_worksheet* out = workbook_add_worksheet(book_->handle.get(), utf8.constData());
    if (!out)
        return Status::fromLibrary(LXW_ERROR_MEMORY_MALLOC_FAILED);
    sheets_.push_back({out, -1});
    return {};
}

Status WorkbookWriter::setColumnWidth(int sheet, int column, double width) {
    if (!book_ || sheet < 0 || sheet >= worksheetCount() || column < 0 || column >= LXW_COL_MAX)
        return Status::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    return Status::fromLibrary(worksheet_set_column(
        sheets_[std::size_t(sheet)].out, lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

Status WorkbookWriter::check(int sheet, int column, int row) {
    if (!book_ || sheet < 0 || sheet >= worksheetCount() || column < 0 || column >= LXW_COL_MAX ||
        row < 0 || row >= LXW_ROW_MAX)
        return Status::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    Sheet& target = sheets_[std::size_t(sheet)];
    if (row < target.lastRow)
        return {LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE,
                QStringLiteral("rows are written in order: row %1 comes after row %2")
                    .arg(row + 1)
                    .arg(target.lastRow + 1)};
    if (row > target.lastRow) {
        target.lastRow = row;
        ++target.rows;
    }
    return {};
}

Status WorkbookWriter::writeText(int sheet, int column, int row, const QString& text) {
    return writeUtf8(sheet, column, row, text.toStdString());
}

Status WorkbookWriter::writeUtf8(int sheet, int column, int row, const std::string& text) {
    if (Status status = check(sheet, column, row); !status)
        return status;
    return Status::fromLibrary(worksheet_write_string(
        sheets_[std::size_t(sheet)].out, lxw_row_t(row), lxw_col_t(column), text.c_str(), nullptr));
}

Status WorkbookWriter::writeFloat(int sheet, int column, int row, double value) {
    if (Status status = check(sheet, column, row); !status)
        return status;
    return Status::fromLibrary(worksheet_write_number(
        sheets_[std::size_t(sheet)].out, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

Status WorkbookWriter::writeInteger(int sheet, int column, int row, std::int64_t value) {
    return writeFloat(sheet, column, row, double(value));
}

Status WorkbookWriter::writeDateTime(int sheet, int column, int row, double oleDays) {
    if (Status status = check(sheet, column, row); !status)
        return status;
    const bool hasTime = oleDays != std::floor(oleDays);
    return Status::fromLibrary(
        worksheet_write_number(sheets_[std::size_t(sheet)].out, lxw_row_t(row), lxw_col_t(column),
                               excelSerial(oleDays), hasTime ? book_->dateTime : book_->date));
}

Status WorkbookWriter::writeCell(int sheet, int column, int row, const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell))
        return writeUtf8(sheet, column, row, *text);
    if (const auto* number = std::get_if<double>(&cell))
        return writeFloat(sheet, column, row, *number);
    if (const auto* integer = std::get_if<std::int64_t>(&cell))
        return writeInteger(sheet, column, row, *integer);
    if (const auto* date = std::get_if<DateTimeValue>(&cell))
        return writeDateTime(sheet, column, row, date->days);
    return {};
}

Status WorkbookWriter::close() {
    if (!book_)
        return Status::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    const lxw_error error = closeWorkbook(std::move(book_->handle));
    if (error != LXW_NO_ERROR)
        return failed(Status::fromLibrary(error));
    std::vector<long long> rows;
    for (const Sheet& sheet : sheets_)
        rows.push_back(sheet.rows);
    if (Status whole = checkPackage(file_->temporaryName(), rows); !whole)
        return failed(whole);
    try {
        file_->commit();
    } catch (const io::FileWriteError& failure) {
        return failed(fileFailure(failure));
    }
    return failed({}); // done: the same clean-up as after a failure
}

} // namespace workbook
