#pragma once

#include "Cell.h"

#include <QString>
#include <memory>
#include <vector>

struct lxw_worksheet;

namespace workbook {

class WorkbookFile;

// Writes an Excel 2007 (Office Open XML) file as it goes: libxlsxwriter in its constant-memory
// mode, so only the row being written is held, whatever the number of rows. Within a worksheet
// rows go in ascending order (cells of one row in any order); worksheets may be filled in any
// order once added. The file is written into a temporary file beside the target and replaces
// it only when close() succeeded, so a failure leaves an existing file as it was. Before that,
// the written package is read back and checked whole, since the library itself does not see
// failed writes to its own temporary files. Every failure throws WorkbookError.
class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts the file `path` (symbolic links written through, anything but a regular file
    // refused).
    void open(const QString& path);
    bool isOpen() const { return book_ != nullptr; }

    // Appends a worksheet; its index is the count before the call.
    void addWorksheet(const QString& name);
    int worksheetCount() const { return int(sheets_.size()); }
    void setColumnWidth(int sheet, int column, double width);

    void writeText(int sheet, int column, int row, const QString& text);
    void writeUtf8(int sheet, int column, int row, const std::string& text);
    void writeFloat(int sheet, int column, int row, double value);
    void writeInteger(int sheet, int column, int row, std::int64_t value);
    // Days since 30 December 1899; shown as a date, or with the time when it has one.
    void writeDateTime(int sheet, int column, int row, double oleDays);
    void writeCell(int sheet, int column, int row, const Cell& cell);

    // Writes the file's last parts and moves it over the target. After a failure the target is
    // untouched and nothing is left behind.
    void close();

private:
    struct Sheet {
        lxw_worksheet* out = nullptr;
        long long lastRow = -1;        // rows above it take no more cells
        long long lastWrittenRow = -1; // the last row that holds a cell in the file
        long long rows = 0;            // rows with at least one cell
    };
    struct Book;

    void check(int sheet, int column, int row);
    void written(int sheet, int row);

    std::unique_ptr<Book> book_;
    std::vector<Sheet> sheets_;
};

} // namespace workbook
