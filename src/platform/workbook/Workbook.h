#pragma once

#include "WorkbookWriter.h"
#include "Worksheet.h"

#include <QString>
#include <memory>
#include <vector>

namespace workbook {

// An Excel 2007 (Office Open XML) workbook built in memory and written in one go. Worksheets
// are addressed by 0-based index. A new workbook has one worksheet, "Sheet1". A refused name or
// a failed write throws WorkbookError.
class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    int worksheetCount() const { return int(sheets_.size()); }
    // Null when there is no worksheet of that index.
    Worksheet* worksheet(int index);
    const Worksheet* worksheet(int index) const;

    // Appends a worksheet with the next free default name ("Sheet" and a number).
    void addWorksheet();
    void addWorksheet(const QString& name);
    void renameWorksheet(int index, const QString& name);
    // Drops every worksheet after the first `count`.
    void keepWorksheets(int count);

    // Writes the file, replacing one that exists only once the new one is complete.
    void save(const QString& path) const;
    // Starts writing the file with everything held here, and leaves `out` open: the caller can
    // go on adding rows below the held ones (in order) without keeping them in memory, and
    // then closes `out`.
    void beginSave(const QString& path, WorkbookWriter& out) const;
    void save() const { save(fileName_); }

private:
    // Why the name cannot be a worksheet's (an lxw_error), or LXW_NO_ERROR.
    int nameError(const QString& name, int ignoredIndex) const;

    QString fileName_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
};

} // namespace workbook
