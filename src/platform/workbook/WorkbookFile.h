#pragma once

#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;

namespace io {
class SafeFileWriter;
}

namespace workbook {

// The one way a workbook reaches a file through libxlsxwriter. The library writes, in its
// constant-memory mode (one row of each sheet held at a time), into a temporary file beside the
// target; close() finishes the package, reads it back whole (the library does not see failed
// writes to its own scratch files) and only then moves it over the target. A file dropped or
// failed leaves the target as it was and nothing behind. Every failure is a WorkbookError.
class WorkbookFile {
public:
    // Starts `path` (symbolic links written through, anything but a regular file refused).
    explicit WorkbookFile(const QString& path);
    ~WorkbookFile(); // an unclosed workbook is freed unwritten
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    // Null once closed.
    lxw_workbook* handle() const { return book_.get(); }
    bool isOpen() const { return book_ != nullptr; }

    // Throws the failure unless `lxwError` is LXW_NO_ERROR.
    void check(int lxwError) const;
    // A failure to write this file, with what went wrong.
    [[noreturn]] void fail(const QString& detail) const;

    // Writes the last parts, checks that sheet i holds rowsPerSheet[i] rows and moves the file
    // over the target. Done with either way: a failed workbook cannot be completed.
    void close(const std::vector<long long>& rowsPerSheet);

private:
    struct Free {
        void operator()(lxw_workbook* book) const noexcept;
    };

    QString path_;
    std::unique_ptr<io::SafeFileWriter> file_;
    std::unique_ptr<lxw_workbook, Free> book_;
};

} // namespace workbook
