#pragma once

#include "report/Report.h"
#include "reports/CashFlowRunTypes.h"

#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

namespace cashflow::design {
enum class Line;
}

namespace report {
class Element;
class Label;
class LineChart;
class Pipeline;
class Shape;
class SubReport;
} // namespace report

// The data the cash-flow report prints. The owner of the data sets keeps them (and these
// pipelines) alive as long as the layout and opens the main one before a run.
// Each pipeline is held under its published name.
struct CashFlowSources {
    report::Pipeline* ppRelatorio = nullptr; // movements, one row per fortnight, origin and item
    report::Pipeline* ppBDEPipelineSaldo = nullptr; // bank balances of one fortnight, per account
    report::Pipeline* ppBDEPipelineSaldoFinal = nullptr; // closing line of one fortnight
    // Reopens the two balance data sets for a 0-based fortnight; called each time the
    // fortnight header prints, repetitions on continuation pages included.
    std::function<void(int quinzena)> reopenBalances;
};

// The daily realized cash-flow report: one section per fortnight on a new page (a row of 15
// dates, the movements grouped by type, origin and classification group, the bank balances and
// a closing line), with the events that fill its header and date row and reload the balances.
// The run sets the companies text and the window's texts, applies the format options, then
// previews or prints `ppReport()`.
class CashFlowLayout {
public:
    explicit CashFlowLayout(CashFlowSources sources, CashFlowSessionFacts facts = {});
    ~CashFlowLayout();
    CashFlowLayout(const CashFlowLayout&) = delete;
    CashFlowLayout& operator=(const CashFlowLayout&) = delete;

    report::Report& ppReport() { return report_; }
    const report::Report& ppReport() const { return report_; }

    // The companies the header prints ("<Todas>", one company's display text, or codes).
    void setCompaniesText(const QString& text);
    void setRunTexts(const CashFlowRunTexts& texts) { texts_ = texts; }
    const CashFlowRunTexts& runTexts() const { return texts_; }

    // Day columns, stripes and date labels shown or hidden; "Sintético" prints one line per
    // classification group (portrait when the day columns are hidden), "Analítico" one line per
    // classification item with a sum line per group, in landscape.
    void applyFormatOptions(bool showDayColumns, CashFlowFormat format);

    // A page with the chart of the fortnight's closing line (its 15 days) at the end of each
    // fortnight; off unless asked for.
    void setClosingChartPage(bool on);
    bool closingChartPage() const;

    // The report's before-print event: title, local company, base date, species, logo (loaded
    // once per layout) and user.
    void ppReportBeforePrint();
    // The fortnight header's before-print event: the 15 dates of the fortnight of the current
    // row, and the balance data sets reopened for it.
    void ppGroupHeaderBand3BeforePrint();

private:
    void build();
    void sizeClosingChart();
    void buildPageHeader();
    void buildPageFooter();
    void buildGroups();
    void buildFortnightGroup();
    void buildDateRow(report::Band& dates);
    void buildClosingChart(report::Band& fortnightFooter);
    struct SummedGroup;
    void buildSummedGroup(const SummedGroup& design);
    void buildTypeGroup();
    void buildOriginGroup();
    void buildClassificationGroup();
    void buildDetail();
    report::SubReport& buildBankBlock(report::Band& footer);
    void buildClosingBlock(report::Band& footer, const report::SubReport& bank);
    report::Shape& silverTotal(report::Band& band, cashflow::design::Line line, const QString& name,
                               double left, double width, double height);
    void keepForDayColumns(std::span<report::Element* const> elements);
    report::Element& element(const QString& name) const;
    template <class T> T& elementAs(const QString& name) const;

    CashFlowSources sources_;
    CashFlowSessionFacts facts_;
    CashFlowRunTexts texts_;
    report::Report report_;
    // Elements kept as they are built; the report owns them.
    // What prints only with the day columns: the stripes, the silver blocks Shape22 and Shape30,
    // the 15 values of every day-value row and the 15 date labels.
    std::vector<report::Element*> dayColumnElements_;
    std::array<report::Label*, 15> dateLabels_{}; // lbData1 to lbData15
    report::LineChart* closingChart_ = nullptr;   // ppGraficoSaldoFinal
    report::Element* groupFooterName_ = nullptr;  // ppDBText27, printed in "Sintético" only
};
