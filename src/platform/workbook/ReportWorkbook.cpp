/*
 * Lays out a formatted report through libxlsxwriter, one sheet after another and each sheet from
 * the top row down. The cell writers and setRow() pass through startRow(), which enforces that
 * order and counts the rows used. Styles become library formats through a cache on the workbook,
 * and library errors are routed to WorkbookFile, which names the target in them. Adding a
 * worksheet finishes the one before it. commit() finishes the last one and passes the row counts
 * on, so that the written package can be checked against them.
 */
#include "ReportWorkbook.h"

#include "LibraryMessages.h"
#include "WorkbookError.h"

#include <xlsxwriter.h>

namespace workbook {

namespace {

constexpr uint8_t kPaperA4 = 9;

uint8_t lxwBorder(CellBorder border) {
    switch (border) {
    case CellBorder::Hair:
        return LXW_BORDER_HAIR;
    case CellBorder::Thin:
        return LXW_BORDER_THIN;
    case CellBorder::Medium:
        return LXW_BORDER_MEDIUM;
    case CellBorder::None:
        break;
    }
    return LXW_BORDER_NONE;
}

uint8_t lxwAlignment(CellAlignment alignment) {
    switch (alignment) {
    case CellAlignment::Left:
        return LXW_ALIGN_LEFT;
    case CellAlignment::Centre:
        return LXW_ALIGN_CENTER;
    case CellAlignment::Right:
        return LXW_ALIGN_RIGHT;
    case CellAlignment::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

// Excel counts days from 30 December 1899 for every date after February 1900.
double excelDate(const QDate& date) {
    // For example, 1 March 1900 gives 61 and 1 January 2000 gives 36526. An invalid date gives 0,
    // since daysTo() returns 0 for it.
    return double(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

ReportWorkbook::ReportWorkbook(const QString& path)
    : file_(path) {}

ReportWorkbook::~ReportWorkbook() = default;

// Runs before a sheet is added because the library answers a bad name with the same null pointer
// as a lack of memory. Checking first lets the callers report null as a memory failure.
void ReportWorkbook::checkSheetName(const QString& name) const {
    const QByteArray utf8 = name.toUtf8();
    if (const lxw_error error = workbook_validate_sheet_name(file_.handle(), utf8.constData())) {
        throw WorkbookError(QStringLiteral("Nome de planilha inválido: \"%1\" (%2)")
                                .arg(name, libraryMessage(error)));
    }
}

ReportSheet& ReportWorkbook::addWorksheet(const QString& name) {
    checkSheetName(name);
    // Page breaks are collected while a sheet is being written, so the previous sheet hands them
    // over now. Once the new sheet is in sheets_, startRow() refuses further rows for the old one.
    if (!sheets_.empty())
        sheets_.back()->finish();
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(file_.handle(), utf8.constData());
    if (!sheet)
        fail(libraryMessage(LXW_ERROR_MEMORY_MALLOC_FAILED));
    // The constructor is private to this friend class, which std::make_unique cannot reach.
    // Holding the sheet by pointer keeps the returned reference valid when the vector grows.
    sheets_.push_back(std::unique_ptr<ReportSheet>(new ReportSheet(*this, sheet, name)));
    return *sheets_.back();
}

// A chart sheet is not entered in sheets_, so the current worksheet can still take rows afterwards
// and the row counts given to close() cover worksheets alone.
void ReportWorkbook::addChartSheet(const QString& name, const ChartDescription& chartDescription,
                                   bool landscape) {
    checkSheetName(name);
    const QByteArray utf8 = name.toUtf8();
    lxw_chartsheet* sheet = workbook_add_chartsheet(file_.handle(), utf8.constData());
    if (!sheet)
        fail(libraryMessage(LXW_ERROR_MEMORY_MALLOC_FAILED));
    check(chartsheet_set_chart(sheet, chart(chartDescription)));
    chartsheet_set_paper(sheet, kPaperA4);
    if (landscape)
        chartsheet_set_landscape(sheet);
    else
        chartsheet_set_portrait(sheet);
}

// Returns one shared library format for equal styles, creating it at the first use. The formats
// belong to the workbook, so the cached pointers must not be used once the file is closed.
// CellStyle's ordering decides which styles count as equal: a property left out of it would make
// different styles share a format.
lxw_format* ReportWorkbook::format(const CellStyle& style) {
    if (const auto found = formats_.find(style); found != formats_.end())
        return found->second;
    lxw_format* f = workbook_add_format(file_.handle());
    if (!f)
        fail(libraryMessage(LXW_ERROR_MEMORY_MALLOC_FAILED));
    const QByteArray font = style.font.toUtf8();
    format_set_font_name(f, font.constData());
    format_set_font_size(f, style.pointSize);
    if (style.bold)
        format_set_bold(f);
    if (style.italic)
        format_set_italic(f);
    if (style.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, lxw_color_t(*style.fill));
    }
    if (!style.numberFormat.isEmpty()) {
        const QByteArray numbers = style.numberFormat.toUtf8();
        format_set_num_format(f, numbers.constData());
    }
    if (style.alignment != CellAlignment::General)
        format_set_align(f, lxwAlignment(style.alignment));
    // The library keeps horizontal and vertical alignment apart, so this second call does not undo
    // the one above.
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (style.top != CellBorder::None)
        format_set_top(f, lxwBorder(style.top));
    if (style.bottom != CellBorder::None)
        format_set_bottom(f, lxwBorder(style.bottom));
    formats_.emplace(style, f);
    return f;
}

// Builds a new chart in the workbook on each call, and the caller then places it on a chart sheet
// or a worksheet. The series refer to cells by sheet name and 0-based positions, so the figures
// stay in the worksheets.
lxw_chart* ReportWorkbook::chart(const ChartDescription& chartDescription) {
    lxw_chart* c = workbook_add_chart(file_.handle(), chartDescription.kind == ChartKind::Line
                                                          ? LXW_CHART_LINE
                                                          : LXW_CHART_COLUMN);
    if (!c)
        fail(libraryMessage(LXW_ERROR_MEMORY_MALLOC_FAILED));
    const QByteArray title = chartDescription.title.toUtf8();
    chart_title_set_name(c, title.constData());
    // The day columns may be hidden on the sheet; the chart still shows their figures.
    chart_show_hidden_data(c);
    chart_legend_set_position(c, LXW_CHART_LEGEND_BOTTOM);
    for (const ChartSeries& s : chartDescription.series) {
        // The series starts without ranges. The setters below take the sheet name and the cell
        // numbers separately, which saves building range formulas and quoting sheet names.
        lxw_chart_series* series = chart_add_series(c, nullptr, nullptr);
        if (!series)
            fail(libraryMessage(LXW_ERROR_MEMORY_MALLOC_FAILED));
        const QByteArray categorySheet = chartDescription.categories.sheet.toUtf8();
        chart_series_set_categories(
            series, categorySheet.constData(), chartDescription.categories.firstRow,
            lxw_col_t(chartDescription.categories.firstColumn), chartDescription.categories.lastRow,
            lxw_col_t(chartDescription.categories.lastColumn));
        const QByteArray valueSheet = s.values.sheet.toUtf8();
        chart_series_set_values(series, valueSheet.constData(), s.values.firstRow,
                                lxw_col_t(s.values.firstColumn), s.values.lastRow,
                                lxw_col_t(s.values.lastColumn));
        const QByteArray name = s.name.toUtf8();
        chart_series_set_name(series, name.constData());
        if (s.colour) {
            lxw_chart_line line{};
            line.color = lxw_color_t(*s.colour);
            // The width is in points. In a line chart it draws the curve itself, in a column chart
            // just the outline of the bars.
            line.width = chartDescription.kind == ChartKind::Line ? 2.25f : 0.75f;
            chart_series_set_line(series, &line);
            // The line colour reaches no further than the outline of a column, so the inside needs
            // a fill of the same colour.
            if (chartDescription.kind == ChartKind::Column) {
                lxw_chart_fill fill{};
                fill.color = lxw_color_t(*s.colour);
                chart_series_set_fill(series, &fill);
            }
        }
    }
    if (!chartDescription.valueFormat.isEmpty()) {
        const QByteArray numbers = chartDescription.valueFormat.toUtf8();
        chart_axis_set_num_format(c->y_axis, numbers.constData());
    }
    if (!chartDescription.categoryFormat.isEmpty()) {
        const QByteArray dates = chartDescription.categoryFormat.toUtf8();
        chart_axis_set_num_format(c->x_axis, dates.constData());
    }
    return c;
}

// Finishes the last sheet before closing, because the library writes the sheets out at that point
// and would miss breaks set later. The counts follow the order of sheets_, which is the order the
// check expects. A second call throws, as the file is no longer open.
void ReportWorkbook::commit() {
    if (!file_.isOpen())
        fail(QStringLiteral("já gravada"));
    if (!sheets_.empty())
        sheets_.back()->finish();
    std::vector<long long> rows;
    for (const auto& sheet : sheets_)
        rows.push_back(sheet->rowCount_);
    file_.close(rows);
}

ReportSheet::ReportSheet(ReportWorkbook& book, lxw_worksheet* sheet, QString name)
    : book_(book)
    , sheet_(sheet)
    , name_(std::move(name)) {}

void ReportSheet::startRow(int row) {
    if (!book_.file_.isOpen() || book_.sheets_.back().get() != this)
        throw WorkbookError(
            QStringLiteral("A planilha %1 já foi concluída e não aceita mais linhas.").arg(name_));
    if (row < currentRow_)
        throw WorkbookError(QStringLiteral("A linha %1 da planilha %2 vem depois da linha %3.")
                                .arg(row + 1)
                                .arg(name_)
                                .arg(currentRow_ + 1));
    if (row > currentRow_)
        ++rowCount_;
    currentRow_ = row;
}

// Column settings are separate from the rows, so this neither moves currentRow_ nor adds to
// rowCount_.
void ReportSheet::setColumn(int first, int last, double width, bool hidden) {
    lxw_row_col_options options{};
    options.hidden = hidden ? 1 : 0;
    book_.check(worksheet_set_column_opt(sheet_, lxw_col_t(first), lxw_col_t(last), width, nullptr,
                                         &options));
}

void ReportSheet::setRow(int row, double height, const RowOutline& outline) {
    // A row with settings but no cells is still written to the file, so it has to be counted as
    // well.
    startRow(row);
    lxw_row_col_options options{};
    options.level = uint8_t(outline.level);
    options.hidden = outline.hidden ? 1 : 0;
    options.collapsed = outline.collapsed ? 1 : 0;
    book_.check(worksheet_set_row_opt(sheet_, lxw_row_t(row),
                                      height > 0 ? height : LXW_DEF_ROW_HEIGHT, nullptr, &options));
}

void ReportSheet::writeText(int row, int column, const QString& text, const CellStyle& style) {
    startRow(row);
    // Since a format is passed, the library stores an empty text as a formatted blank cell. The
    // row therefore exists in the file, as startRow() has counted it.
    const QByteArray utf8 = text.toUtf8();
    book_.check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                       book_.format(style)));
}

void ReportSheet::writeNumber(int row, int column, double value, const CellStyle& style) {
    startRow(row);
    book_.check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value,
                                       book_.format(style)));
}

// A date is stored as a plain number, so the style must carry a date format for it to read as one.
// The row check happens in writeNumber().
void ReportSheet::writeDate(int row, int column, const QDate& date, const CellStyle& style) {
    writeNumber(row, column, excelDate(date), style);
}

void ReportSheet::writeBlank(int row, int column, const CellStyle& style) {
    startRow(row);
    book_.check(
        worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column), book_.format(style)));
}

void ReportSheet::writeFormula(int row, int column, const QString& formula, double value,
                               const CellStyle& style) {
    startRow(row);
    const QByteArray utf8 = QByteArray("=") + formula.toUtf8();
    book_.check(worksheet_write_formula_num(sheet_, lxw_row_t(row), lxw_col_t(column),
                                            utf8.constData(), book_.format(style), value));
}

void ReportSheet::freezePanes(int row, int column) {
    worksheet_freeze_panes(sheet_, lxw_row_t(row), lxw_col_t(column));
}

void ReportSheet::setPageSetup(const PageSetup& setup) {
    worksheet_set_paper(sheet_, kPaperA4);
    if (setup.landscape)
        worksheet_set_landscape(sheet_);
    else
        worksheet_set_portrait(sheet_);
    worksheet_set_margins(sheet_, setup.leftMargin, setup.rightMargin, setup.topMargin,
                          setup.bottomMargin);
    // One page wide, as many pages tall as the rows need.
    worksheet_fit_to_pages(sheet_, 1, 0);
    // The library takes the first and last row, both included: a repeatRows of 3 repeats rows 0 to
    // 2.
    if (setup.repeatRows > 0)
        book_.check(worksheet_repeat_rows(sheet_, 0, lxw_row_t(setup.repeatRows - 1)));
    if (!setup.footer.isEmpty()) {
        const QByteArray footer = setup.footer.toUtf8();
        book_.check(worksheet_set_footer(sheet_, footer.constData()));
    }
}

// The area runs over all the rows a sheet can have, so the columns can be chosen before the number
// of rows is known.
void ReportSheet::setPrintColumns(int first, int last) {
    book_.check(
        worksheet_print_area(sheet_, 0, lxw_col_t(first), LXW_ROW_MAX - 1, lxw_col_t(last)));
}

void ReportSheet::breakPageBefore(int row) {
    // Nothing comes before row 0. A stored 0 would also end the library's list early and drop the
    // breaks after it.
    if (row > 0)
        pageBreaks_.push_back(unsigned(row));
}

void ReportSheet::insertChart(int row, int column, const ChartDescription& chart, int width,
                              int height) {
    lxw_chart* c = book_.chart(chart);
    lxw_chart_options options{};
    // A width of 960 gives a scale of 2, and a height of 432 gives 1.5.
    options.x_scale = width / 480.0; // the library's default chart is 480 × 288 pixels
    options.y_scale = height / 288.0;
    book_.check(worksheet_insert_chart_opt(sheet_, lxw_row_t(row), lxw_col_t(column), c, &options));
}

// Passes the collected breaks in one call, because the library replaces its list each time. Breaks
// before rows 10 and 20 are sent as 10, 20, 0, where the 0 marks the end. Clearing the list makes
// a repeated call harmless.
void ReportSheet::finish() {
    if (pageBreaks_.empty())
        return;
    std::vector<lxw_row_t> breaks(pageBreaks_.begin(), pageBreaks_.end());
    breaks.push_back(0);
    book_.check(worksheet_set_h_pagebreaks(sheet_, breaks.data()));
    pageBreaks_.clear();
}

} // namespace workbook
