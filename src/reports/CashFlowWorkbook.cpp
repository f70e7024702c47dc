#include "reports/CashFlowWorkbook.h"

#include "app/DateFormat.h"
#include "report/Report.h"
#include "report/TextElements.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowDesign.h"
#include "reports/CashFlowMovementPipeline.h"
#include "reports/CashFlowRun.h"
#include "workbook/CellReference.h"
#include "workbook/ReportWorkbook.h"
#include "workbook/WorkbookError.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

using workbook::CellAlignment;
using workbook::CellBorder;
using workbook::cellName;
using workbook::CellStyle;
using workbook::rangeName;
namespace design = cashflow::design;
using design::Line;

namespace {

constexpr int kDays = 15;
constexpr int kDescriptionColumn = 0;
constexpr int kTotalColumn = kDays + 1; // day k sits in column k
constexpr int kChartColumn = kTotalColumn + 2;

// The report's groups, outermost first, as the design names them.
enum Level { Fortnight, Quebra, Type, Origin, ClassGroup, LevelCount };
static_assert(LevelCount == design::kLevelCount);

QString dayField(int k) {
    return QStringLiteral("DATA_%1").arg(k);
}

std::optional<double> figureOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// One row of day values as the data sets give it: Null days stay empty.
struct DayValues {
    std::array<std::optional<double>, kDays> days;
    std::optional<double> total;

    // `value` gives a field of the row by name.
    template <class ValueOf> void read(const ValueOf& value) {
        for (int k = 1; k <= kDays; ++k)
            days[size_t(k - 1)] = figureOf(value(dayField(k)));
        total = figureOf(value(QStringLiteral("TOTAL")));
    }
};

// Where the fields of a movement row sit among the pipeline's columns, found once.
struct MovementColumns {
    std::array<int, LevelCount> breaks{};
    int type = -1, origin = -1, group = -1, item = -1;
    std::array<int, kDays> days{};
    int total = -1;

    explicit MovementColumns(const report::Pipeline& movements) {
        const auto column = [&](const QString& field) {
            const int found = movements.fieldIndex(field);
            if (found < 0)
                throw workbook::WorkbookError(
                    QStringLiteral("O campo %1 não existe nos movimentos do relatório.")
                        .arg(field));
            return found;
        };
        for (int level = 0; level < LevelCount; ++level)
            breaks[size_t(level)] = column(design::groups()[size_t(level)].breakField);
        type = column(QStringLiteral("DESCRICAO_TIPO"));
        origin = column(QStringLiteral("ORIGEM"));
        group = column(QStringLiteral("DESCRICAO_GRUPO"));
        item = column(QStringLiteral("DESCRICAO"));
        for (int k = 1; k <= kDays; ++k)
            days[size_t(k - 1)] = column(dayField(k));
        total = column(QStringLiteral("TOTAL"));
    }
};

struct MovementRow {
    std::array<QVariant, LevelCount> breaks;
    int quinzena = 0;
    QString type;
    QString origin;
    QString group;
    QString item;
    DayValues values;

    void read(const report::Pipeline& movements, const MovementColumns& columns, int record) {
        const auto at = [&](int column) { return movements.value(record, column); };
        for (int level = 0; level < LevelCount; ++level)
            breaks[size_t(level)] = at(columns.breaks[size_t(level)]);
        quinzena = breaks[Fortnight].toInt();
        type = at(columns.type).toString();
        origin = at(columns.origin).toString();
        group = at(columns.group).toString();
        item = at(columns.item).toString();
        for (int k = 0; k < kDays; ++k)
            values.days[size_t(k)] = figureOf(at(columns.days[size_t(k)]));
        values.total = figureOf(at(columns.total));
    }
};

// The first level whose break field differs between two consecutive rows; LevelCount when
// none does. Fields are compared as the report engine compares them.
int breakLevel(const MovementRow& before, const MovementRow& row) {
    for (int level = 0; level < LevelCount; ++level) {
        if (before.breaks[size_t(level)] != row.breaks[size_t(level)])
            return level;
    }
    return LevelCount;
}

// Running sums of a group's day columns and totals, as the printed footers add them.
struct Sums {
    std::array<double, kDays> days{};
    double total = 0;

    void add(const DayValues& values) {
        for (int k = 0; k < kDays; ++k)
            days[size_t(k)] += values.days[size_t(k)].value_or(0.0);
        total += values.total.value_or(0.0);
    }
    double column(int k) const { return k == kTotalColumn ? total : days[size_t(k - 1)]; }
};

// An open group: the sheet row it starts at and what it has summed so far.
struct OpenGroup {
    int firstRow = 0;
    Sums sums;
};

// A cell's fill as the line looks on the page: its bar, or its stripes and silver total. The
// silver of the sum and bank lines belongs to the day columns: without them only the item and
// group-name lines keep their silver total.
std::optional<std::uint32_t> fillOf(bool days, Line kind, int column) {
    const design::LineLook look = design::look(kind);
    if (look.bar)
        return design::spreadsheetColour(*look.bar);
    const bool silver = look.silverTotal == design::TotalBlock::Always ||
                        (look.silverTotal == design::TotalBlock::WithDayColumns && days);
    if (column == kTotalColumn && silver)
        return design::spreadsheetColour(design::kSilver);
    if (look.stripes && column > 0 && column < kTotalColumn && column % 2 == 0)
        return design::spreadsheetColour(design::kStripeGrey);
    return std::nullopt;
}

CellStyle styleOf(bool days, Line kind, int column, bool bold, double points = 8) {
    CellStyle style;
    style.pointSize = points;
    style.bold = bold;
    style.fill = fillOf(days, kind, column);
    if (column > 0)
        style.alignment = CellAlignment::Right;
    if (kind == Line::GroupHeader)
        style.bottom = CellBorder::Thin;
    if (kind == Line::GroupFooter)
        style.top = CellBorder::Thin;
    if (kind == Line::Item)
        style.bottom = CellBorder::Hair;
    return style;
}

CellStyle moneyOf(bool days, Line kind, int column, bool bold) {
    CellStyle style = styleOf(days, kind, column, bold);
    style.numberFormat = design::kMoneyInCells;
    return style;
}

// Stored figures are money: a sum of binary fractions is kept to the cent it prints.
double cents(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Text in a footer of the spreadsheet application: '&' starts its codes.
QString footerText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString labelText(const report::Report& report, const QString& name) {
    const auto* label = report.findElementAs<report::Label>(name);
    return label ? label->text() : QString();
}

class CashFlowWorkbookWriter {
public:
    CashFlowWorkbookWriter(CashFlowRun& run, const QString& path,
                           const CashFlowWorkbookOptions& options)
        : run_(run)
        , options_(options)
        , book_(path) {
        const CashFlowRunParameters& parameters = run.runParameters();
        analytic_ = parameters.format == CashFlowFormat::Analitico;
        showDays_ = analytic_ || parameters.showDayColumns;
    }

    void write();

private:
    void readHeaderTexts();
    void startFortnight(const MovementRow& row);
    void writeSheetHeader(int lastDayShown);
    void writeDates(const QDate& first);
    void openGroup(int level, const MovementRow& row);
    void writeItem(const MovementRow& row);
    void closeGroup(int level, const MovementRow& row);
    void writeBalances(int quinzena);
    void writeClosingLine(const CashFlowKeptRows& closing, const std::vector<double>& bankSums,
                          int bankSumRow);
    void addCharts();

    void fullWidthRow(int row, Line kind, const QString& text, const CellStyle& textStyle);
    // A balance row's total is its last day within the period; a movement row's, its days.
    void dayCells(int row, Line kind, const DayValues& values, bool bold, bool balance = false);
    void sumCells(int row, Line kind, const Sums& sums, int firstRow, int lastRow,
                  const QString& function);
    int nextRow(const workbook::RowOutline& outline = {}, double height = 0);
    int lastColumnInPeriod(int quinzena) const;

    CashFlowRun& run_;
    const CashFlowWorkbookOptions& options_;
    workbook::ReportWorkbook book_;
    bool analytic_ = false;
    bool showDays_ = false;

    // Header texts as the printed report's header shows them.
    QString title_, companies_, localCompany_, period_, baseDate_, species_, user_;
    QDate initialDate_;
    QDate finalDate_;

    workbook::ReportSheet* sheet_ = nullptr;
    int row_ = -1; // the last row written on the sheet

    // The fortnight being written.
    QString fortnightName_;
    int datesRow_ = 0;
    int firstMovementRow_ = 0;
    int lastMovementRow_ = 0;
    Sums fortnightSums_;
    std::array<OpenGroup, LevelCount> groups_;
    std::vector<std::pair<QString, int>> typeRows_; // type footers, for the chart
    std::optional<int> closingRow_;
    int balanceColumn_ = kDays; // the fortnight's last day within the period
};

int CashFlowWorkbookWriter::nextRow(const workbook::RowOutline& outline, double height) {
    ++row_;
    sheet_->setRow(row_, height, outline);
    return row_;
}

void CashFlowWorkbookWriter::readHeaderTexts() {
    CashFlowLayout& layout = run_.layout();
    // The printed report's own event fills the header's texts; the workbook shows the same.
    layout.ppReportBeforePrint();
    const report::Report& report = layout.ppReport();
    title_ = labelText(report, QStringLiteral("ppLbl_TipoRelatorioAnalitico"));
    companies_ = labelText(report, QStringLiteral("ppLbl_DescricaoEmpresaAnalitico"));
    localCompany_ = labelText(report, QStringLiteral("Lbl_DescricaoEmpresaLocalAnalitico"));
    baseDate_ = labelText(report, QStringLiteral("Lbl_DataBaseAnalitico"));
    species_ = labelText(report, QStringLiteral("ppLBL_EspecieAnalitico"));
    user_ = labelText(report, QStringLiteral("ppNomeUsuarioAnalitico"));

    // Every movement row carries the period it was read for.
    const report::Pipeline& movements = run_.movements();
    const auto periodEnd = [&](const QString& field) {
        const int column = movements.fieldIndex(field);
        return column < 0 ? QDateTime() : movements.value(0, column).toDateTime();
    };
    const QDateTime from = periodEnd(QStringLiteral("P_DATA_INICIAL"));
    const QDateTime to = periodEnd(QStringLiteral("P_DATA_FINAL"));
    period_ = QStringLiteral("%1 %2 %3 %4")
                  .arg(design::kPeriodCaption, app::dateToText(from.date()), design::kPeriodJoin,
                       app::dateToText(to.date()));
    // The fortnights count from the run's initial date, as the date row of the report does.
    const QDateTime initial = layout.runTexts().initialDate;
    initialDate_ = initial.isValid() ? initial.date() : from.date();
    finalDate_ = to.date();
}

void CashFlowWorkbookWriter::write() {
    // The rows the report reads: the parts of the period the layout has not reached are read
    // now, once, and stay with the run for its pages.
    run_.readRemainingMovements();
    const CashFlowMovementPipeline& movements = run_.movements();
    if (movements.recordCount() == 0) // a workbook without a fortnight would be no report at all
        throw workbook::WorkbookError(CashFlowRun::noDataMessage());
    readHeaderTexts();

    const MovementColumns columns(movements);
    MovementRow row;
    row.read(movements, columns, 0);
    std::optional<MovementRow> before;
    for (int record = 0;; ++record) {
        const int opened = before ? breakLevel(*before, row) : 0;
        for (int level = opened; level < LevelCount; ++level)
            openGroup(level, row);
        writeItem(row);

        std::optional<MovementRow> after;
        if (record + 1 < movements.recordCount()) {
            after.emplace();
            after->read(movements, columns, record + 1);
        }
        const int closed = after ? breakLevel(row, *after) : 0;
        for (int level = LevelCount - 1; level >= closed; --level)
            closeGroup(level, row);
        if (!after)
            break;
        before = std::move(row);
        row = std::move(*after);
    }
    book_.commit();
}

void CashFlowWorkbookWriter::writeSheetHeader(int lastDayShown) {
    sheet_->setColumn(kDescriptionColumn, kDescriptionColumn, 40);
    sheet_->setColumn(1, lastDayShown, 11, !showDays_);
    if (lastDayShown < kDays)
        sheet_->setColumn(lastDayShown + 1, kDays, 11, true);
    sheet_->setColumn(kTotalColumn, kTotalColumn, 13);

    CellStyle titleStyle;
    titleStyle.pointSize = 14;
    titleStyle.bold = true;
    sheet_->writeText(nextRow({}, 21), 0, title_, titleStyle);

    CellStyle text;
    text.pointSize = 8;
    text.italic = true;
    // One line of texts each, in the first column: the day columns may be hidden.
    const QString gap = QStringLiteral("      ");
    const QChar space(QLatin1Char(' '));
    sheet_->writeText(nextRow(), 0,
                      design::kCompanyCaption + space + companies_ + gap +
                          design::kLocalCompanyCaption + space + localCompany_,
                      text);
    sheet_->writeText(nextRow(), 0,
                      period_ + gap + design::kBaseDateCaption + space + baseDate_ + gap +
                          design::kSpeciesCaption + space + species_,
                      text);

    workbook::PageSetup page;
    // Portrait only where the printed report turns: the synthetic format without day columns.
    page.landscape = showDays_;
    page.repeatRows = options_.oneSheet ? row_ + 1 : row_ + 2; // with the date row below
    page.footer = QStringLiteral("&L&8%1    %2&R&8%3 &D &T    Página &P de &N")
                      .arg(footerText(design::kSoftwareName), footerText(user_),
                           footerText(design::kPrintedOnCaption));
    sheet_->setPageSetup(page);
    sheet_->setPrintColumns(0, kTotalColumn);
    // Below the date row; one sheet of many fortnights keeps only the title rows in view.
    sheet_->freezePanes(options_.oneSheet ? row_ + 1 : row_ + 2, 1);
}

void CashFlowWorkbookWriter::writeDates(const QDate& first) {
    datesRow_ = nextRow({}, 15);
    CellStyle blank = styleOf(showDays_, Line::Dates, 0, false);
    sheet_->writeBlank(datesRow_, 0, blank);
    for (int k = 1; k <= kDays; ++k) {
        CellStyle date = styleOf(showDays_, Line::Dates, k, false);
        date.alignment = CellAlignment::Centre;
        date.numberFormat = design::kDateInCells;
        sheet_->writeDate(datesRow_, k, first.addDays(k - 1), date);
    }
    CellStyle total = styleOf(showDays_, Line::Dates, kTotalColumn, true);
    total.alignment = CellAlignment::Centre;
    sheet_->writeText(datesRow_, kTotalColumn, design::kPeriodTotalCaption, total);
}

void CashFlowWorkbookWriter::startFortnight(const MovementRow& row) {
    if (options_.progress)
        options_.progress(row.quinzena);
    const QDate first = initialDate_.addDays(15 * qint64(row.quinzena));
    // A period that ends within the fortnight names the sheet up to its final date.
    QDate last = first.addDays(kDays - 1);
    if (finalDate_.isValid() && finalDate_ >= first && finalDate_ < last)
        last = finalDate_;
    const QString format = QStringLiteral("dd-MM-yyyy");
    fortnightName_ = first.toString(format) + QStringLiteral(" a ") + last.toString(format);

    if (!options_.oneSheet || !sheet_) {
        sheet_ =
            &book_.addWorksheet(options_.oneSheet ? QStringLiteral("Relatório") : fortnightName_);
        row_ = -1;
        // A sheet of its own shows the days of the period only; the later days' balances stay
        // in hidden columns, as the printed report still prints them.
        writeSheetHeader(options_.oneSheet ? kDays : lastColumnInPeriod(row.quinzena));
    } else {
        nextRow(); // a blank row between fortnights, and a new printed page
        sheet_->breakPageBefore(row_ + 1);
    }
    writeDates(first);
    firstMovementRow_ = row_ + 1;
    fortnightSums_ = {};
    typeRows_.clear();
    closingRow_.reset();
}

void CashFlowWorkbookWriter::fullWidthRow(int row, Line kind, const QString& text,
                                          const CellStyle& textStyle) {
    sheet_->writeText(row, 0, text, textStyle);
    for (int column = 1; column <= kTotalColumn; ++column)
        sheet_->writeBlank(row, column, styleOf(showDays_, kind, column, false));
}

void CashFlowWorkbookWriter::openGroup(int level, const MovementRow& row) {
    groups_[size_t(level)] = {row_ + 1, {}};
    switch (level) {
    case Fortnight:
        startFortnight(row);
        groups_[size_t(level)].firstRow = row_ + 1;
        break;
    case Type: {
        CellStyle style = styleOf(showDays_, Line::TypeHeader, 0, true, 12);
        fullWidthRow(nextRow({design::kTypeOutline}, 18), Line::TypeHeader, row.type, style);
        break;
    }
    case Origin: {
        CellStyle style = styleOf(showDays_, Line::OriginHeader, 0, false, 9);
        fullWidthRow(nextRow({design::kOriginOutline}, 16), Line::OriginHeader, row.origin, style);
        break;
    }
    case ClassGroup:
        // The synthetic format prints a classification group as its sum line only.
        if (analytic_) {
            CellStyle style = styleOf(showDays_, Line::GroupHeader, 0, false, 9);
            fullWidthRow(nextRow({design::kGroupOutline}, 15), Line::GroupHeader, row.group, style);
        }
        groups_[size_t(level)].firstRow = row_ + 1;
        break;
    default:
        break;
    }
}

void CashFlowWorkbookWriter::dayCells(int row, Line kind, const DayValues& values, bool bold,
                                      bool balance) {
    for (int k = 1; k <= kDays; ++k) {
        const std::optional<double>& value = values.days[size_t(k - 1)];
        if (value)
            sheet_->writeNumber(row, k, cents(*value), moneyOf(showDays_, kind, k, bold));
        else
            sheet_->writeBlank(row, k, moneyOf(showDays_, kind, k, bold));
    }
    // The figure stored is the one the data set gives.
    const QString formula = balance ? cellName(row, balanceColumn_)
                                    : QStringLiteral("SUM(%1)").arg(rangeName(row, 1, row, kDays));
    sheet_->writeFormula(row, kTotalColumn, formula, cents(values.total.value_or(0.0)),
                         moneyOf(showDays_, kind, kTotalColumn, true));
}

int CashFlowWorkbookWriter::lastColumnInPeriod(int quinzena) const {
    if (!finalDate_.isValid())
        return kDays;
    return CashFlowDataSets::lastColumnInPeriod(initialDate_, finalDate_, quinzena);
}

void CashFlowWorkbookWriter::writeItem(const MovementRow& row) {
    for (int level = Fortnight; level < LevelCount; ++level)
        groups_[size_t(level)].sums.add(row.values);
    fortnightSums_.add(row.values);
    // Hidden under its group's sum line in the synthetic format, shown in the analytical one.
    const int item = nextRow({design::kItemOutline, !analytic_, false});
    sheet_->writeText(item, 0, row.item, styleOf(showDays_, Line::Item, 0, false));
    dayCells(item, Line::Item, row.values, false);
}

void CashFlowWorkbookWriter::sumCells(int row, Line kind, const Sums& sums, int firstRow,
                                      int lastRow, const QString& function) {
    for (int column = 1; column <= kTotalColumn; ++column) {
        sheet_->writeFormula(row, column,
                             function.arg(rangeName(firstRow, column, lastRow, column)),
                             cents(sums.column(column)), moneyOf(showDays_, kind, column, true));
    }
}

void CashFlowWorkbookWriter::closeGroup(int level, const MovementRow& row) {
    const OpenGroup& group = groups_[size_t(level)];
    const int last = row_;
    // SUBTOTAL leaves out the sum rows inside its range, so each sum covers the items once.
    const QString subtotal = QStringLiteral("SUBTOTAL(9,%1)");
    switch (level) {
    case ClassGroup: {
        const int footer = nextRow({design::kGroupOutline, false, !analytic_});
        // The synthetic line stands for its group; the analytical one closes the group above.
        sheet_->writeText(footer, 0, analytic_ ? design::sumCaption(row.group) : row.group,
                          styleOf(showDays_, Line::GroupFooter, 0, false));
        sumCells(footer, Line::GroupFooter, group.sums, group.firstRow, last, subtotal);
        break;
    }
    case Origin: {
        const int footer = nextRow({design::kOriginOutline});
        sheet_->writeText(footer, 0, design::sumCaption(row.origin),
                          styleOf(showDays_, Line::OriginFooter, 0, true));
        sumCells(footer, Line::OriginFooter, group.sums, group.firstRow + 1, last, subtotal);
        break;
    }
    case Type: {
        const int footer = nextRow({design::kTypeOutline});
        sheet_->writeText(footer, 0, design::sumCaption(row.type),
                          styleOf(showDays_, Line::TypeFooter, 0, true));
        sumCells(footer, Line::TypeFooter, group.sums, group.firstRow + 1, last, subtotal);
        typeRows_.emplace_back(row.type.isEmpty() ? design::kNoTypeCaption : row.type, footer);
        break;
    }
    case Quebra:
        writeBalances(row.quinzena);
        break;
    case Fortnight:
        if (options_.charts)
            addCharts();
        break;
    default:
        break;
    }
}

void CashFlowWorkbookWriter::writeBalances(int quinzena) {
    lastMovementRow_ = row_;
    balanceColumn_ = lastColumnInPeriod(quinzena);
    const CashFlowFortnightBalances& balances = run_.fortnightBalances(quinzena);

    nextRow(); // the printed report leaves a gap above the bank block
    const CellStyle titleStyle = styleOf(showDays_, Line::BankTitle, 0, true, 12);
    fullWidthRow(nextRow({}, 18), Line::BankTitle, design::kBankCaption, titleStyle);

    const int firstAccount = row_ + 1;
    Sums sums;
    const CashFlowKeptRows& accounts = balances.accounts;
    for (int a = 0; a < accounts.size(); ++a) {
        DayValues values;
        values.read([&](const QString& field) { return accounts.value(a, field); });
        sums.add(values);
        const int account = nextRow({design::kAccountOutline});
        const QString number = accounts.value(a, QStringLiteral("NUMERO_CONTA")).toString();
        const QString name = accounts.value(a, QStringLiteral("DESCRICAO")).toString();
        sheet_->writeText(account, 0, number + QStringLiteral("  ") + name,
                          styleOf(showDays_, Line::Account, 0, false));
        dayCells(account, Line::Account, values, false, true);
    }
    const int lastAccount = row_;

    const int summary = nextRow();
    sheet_->writeText(summary, 0, design::kBankTotalCaption,
                      styleOf(showDays_, Line::BankSummary, 0, true));
    std::vector<double> bankSums;
    for (int column = 1; column <= kTotalColumn; ++column)
        bankSums.push_back(sums.column(column));
    if (lastAccount >= firstAccount) {
        sumCells(summary, Line::BankSummary, sums, firstAccount, lastAccount,
                 QStringLiteral("SUM(%1)"));
    } else {
        for (int column = 1; column <= kTotalColumn; ++column)
            sheet_->writeNumber(summary, column, 0.0,
                                moneyOf(showDays_, Line::BankSummary, column, true));
    }
    writeClosingLine(balances.closing, bankSums, summary);
}

void CashFlowWorkbookWriter::writeClosingLine(const CashFlowKeptRows& closing,
                                              const std::vector<double>& bankSums, int bankSumRow) {
    if (closing.empty())
        return; // a fortnight without qualifying movement has no closing line
    DayValues values;
    values.read([&](const QString& field) { return closing.value(0, field); });
    const auto figure = [&](int column) {
        return column == kTotalColumn ? values.total.value_or(0.0)
                                      : values.days[size_t(column - 1)].value_or(0.0);
    };

    // The closing line is the accounts' balance less the fortnight's movements. It leaves out
    // movements whose own classification is not in the cash flow while the rows above count
    // them; those show on a line of their own, so that the formula gives the closing figure.
    std::array<double, kTotalColumn + 1> outside{};
    bool anyOutside = false;
    for (int column = 1; column <= kDays; ++column) {
        const double difference =
            figure(column) - (bankSums[size_t(column - 1)] - fortnightSums_.column(column));
        outside[size_t(column)] = std::round(difference * 100.0) / 100.0;
        anyOutside = anyOutside || outside[size_t(column)] != 0.0;
    }
    std::optional<int> outsideRow;
    if (anyOutside) {
        outsideRow = nextRow();
        sheet_->writeText(*outsideRow, 0, design::kOutsideClosingCaption,
                          styleOf(showDays_, Line::Correction, 0, false));
        for (int column = 1; column <= kDays; ++column)
            sheet_->writeNumber(*outsideRow, column, outside[size_t(column)],
                                moneyOf(showDays_, Line::Correction, column, false));
        sheet_->writeNumber(*outsideRow, kTotalColumn, outside[size_t(balanceColumn_)],
                            moneyOf(showDays_, Line::Correction, kTotalColumn, false));
    }

    const int line = nextRow({}, 18);
    closingRow_ = line;
    CellStyle label = styleOf(showDays_, Line::Closing, 0, true, 9);
    sheet_->writeText(line, 0, design::kClosingCaption, label);
    for (int column = 1; column <= kDays; ++column) {
        QString formula = cellName(bankSumRow, column) +
                          QStringLiteral("-SUBTOTAL(9,%1)")
                              .arg(rangeName(firstMovementRow_, column, lastMovementRow_, column));
        if (outsideRow)
            formula += QLatin1Char('+') + cellName(*outsideRow, column);
        sheet_->writeFormula(line, column, formula, cents(figure(column)),
                             moneyOf(showDays_, Line::Closing, column, true));
    }
    // Like every balance, the closing line's period total is its last day within the period.
    sheet_->writeFormula(line, kTotalColumn, cellName(line, balanceColumn_),
                         cents(figure(kTotalColumn)),
                         moneyOf(showDays_, Line::Closing, kTotalColumn, true));
}

void CashFlowWorkbookWriter::addCharts() {
    const QString sheetName = sheet_->name();
    const workbook::SheetRange dates{sheetName, datesRow_, 1, datesRow_, kDays};
    if (closingRow_) {
        workbook::ChartDescription balance;
        balance.kind = workbook::ChartKind::Line;
        balance.title = design::kClosingCaption + QLatin1Char(' ') + fortnightName_;
        balance.categories = dates;
        balance.series.push_back({design::kClosingCaption,
                                  {sheetName, *closingRow_, 1, *closingRow_, kDays},
                                  design::spreadsheetColour(design::kClosingLineColour)});
        balance.valueFormat = design::kMoneyInCells;
        balance.categoryFormat = design::kDayOnChart;
        book_.addChartSheet(QStringLiteral("Gráfico ") + fortnightName_, balance, showDays_);
    }
    if (!typeRows_.empty()) {
        workbook::ChartDescription movements;
        movements.kind = workbook::ChartKind::Column;
        movements.title = QStringLiteral("Movimentos por tipo ") + fortnightName_;
        movements.categories = dates;
        for (const auto& [type, row] : typeRows_)
            movements.series.push_back({type, {sheetName, row, 1, row, kDays}, std::nullopt});
        movements.valueFormat = design::kMoneyInCells;
        movements.categoryFormat = design::kDayOnChart;
        sheet_->insertChart(datesRow_, kChartColumn, movements, 720, 360);
    }
}

} // namespace

void exportCashFlowWorkbook(CashFlowRun& run, const QString& path,
                            const CashFlowWorkbookOptions& options) {
    CashFlowWorkbookWriter writer(run, path, options);
    writer.write();
}
