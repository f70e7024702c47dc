#pragma once

#include "CellStyle.h"
#include "ChartDescription.h"
#include "WorkbookFile.h"

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <vector>

struct lxw_worksheet;
struct lxw_format;
struct lxw_chart;

namespace workbook {

class ReportWorkbook;

// How a row takes part in the sheet's outline: its level (0 = outside every group, up to 7),
// whether it starts hidden, and whether it is the summary row of a collapsed group.
struct RowOutline {
    int level = 0;
    bool hidden = false;
    bool collapsed = false;
};

// Print settings of a sheet: A4, fitted to one page wide, the first rows repeated on every page.
struct PageSetup {
    bool landscape = true;
    int repeatRows = 0; // rows 0 to repeatRows - 1 print on every page
    double leftMargin = 0.71, rightMargin = 0.47, topMargin = 0.25, bottomMargin = 0.25; // inches
    QString footer; // Excel header/footer notation ("&L", "&R", "&P", "&N", "&D", "&T")
};

// A worksheet of a ReportWorkbook, written row by row from the top: a row's settings and cells
// must be given before any later row's. Formulas carry their computed value, so that readers
// that do not calculate still see the figures.
class ReportSheet {
public:
    const QString& name() const { return name_; }

    void setColumn(int first, int last, double width, bool hidden = false);
    // Height in points; 0 keeps the default height.
    void setRow(int row, double height, const RowOutline& outline = {});

    void writeText(int row, int column, const QString& text, const CellStyle& style);
    void writeNumber(int row, int column, double value, const CellStyle& style);
    void writeDate(int row, int column, const QDate& date, const CellStyle& style);
    void writeBlank(int row, int column, const CellStyle& style);
    // `formula` without the leading '='.
    void writeFormula(int row, int column, const QString& formula, double value,
                      const CellStyle& style);

    // Rows above `row` and columns left of `column` stay in view.
    void freezePanes(int row, int column);
    void setPageSetup(const PageSetup& setup);
    // Only these columns print.
    void setPrintColumns(int first, int last);
    // A new printed page starts at this row.
    void breakPageBefore(int row);
    // A chart floating over the sheet with its top left corner in a cell; size in pixels.
    void insertChart(int row, int column, const ChartDescription& chart, int width, int height);

private:
    friend class ReportWorkbook;
    ReportSheet(ReportWorkbook& book, lxw_worksheet* sheet, QString name);
    void startRow(int row);
    void finish();

    ReportWorkbook& book_;
    lxw_worksheet* sheet_;
    QString name_;
    int currentRow_ = -1;
    long long rowCount_ = 0;           // rows the file holds, to check it once written
    std::vector<unsigned> pageBreaks_; // as the library takes them: 0-terminated
};

// An Excel 2007 workbook of formatted sheets, for a laid-out report: the library keeps one row
// of each sheet in memory at a time. Sheets are written in the order they are added. Nothing
// reaches the target until commit(), which also reads the written file back whole (the library
// does not check its own scratch files); a workbook abandoned or failed leaves the target as it
// was and no temporary file behind. Every failure throws WorkbookError.
class ReportWorkbook {
public:
    explicit ReportWorkbook(const QString& path);
    ~ReportWorkbook();
    ReportWorkbook(const ReportWorkbook&) = delete;
    ReportWorkbook& operator=(const ReportWorkbook&) = delete;

    // The sheet stays valid until the workbook is committed or destroyed; a sheet added before
    // it can no longer be written.
    ReportSheet& addWorksheet(const QString& name);
    // A sheet holding one chart over the whole page.
    void addChartSheet(const QString& name, const ChartDescription& chart, bool landscape = true);

    // Writes the file and moves it over the target.
    void commit();

private:
    friend class ReportSheet;
    lxw_format* format(const CellStyle& style);
    lxw_chart* chart(const ChartDescription& chartDescription);
    void checkSheetName(const QString& name) const;
    [[noreturn]] void fail(const QString& detail) const { file_.fail(detail); }
    void check(int lxwError) const { file_.check(lxwError); }

    WorkbookFile file_;
    std::map<CellStyle, lxw_format*> formats_;
    std::vector<std::unique_ptr<ReportSheet>> sheets_;
    std::vector<QString> names_;
};

} // namespace workbook
