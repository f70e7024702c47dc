#pragma once

#include "reports/CashFlowBalancePipeline.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowKeptRows.h"
#include "reports/CashFlowLayout.h"
#include "reports/CashFlowMovementPipeline.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace data {
class QueryPipeline;
}
namespace report {
class Report;
}

// What the user asks the cash-flow report for, as the parameter window holds it.
struct CashFlowRunParameters {
    QDate dataInicial;        // null when not given
    QDate dataFinal;          // null when not given
    QDate dataBase;           // no movement after it is counted
    QString empresas;         // company codes, one per line; blank = every company
    int empresaLocal = 0;     // 0 = every local company
    QString empresaLocalText; // what the local-company choice shows
    QString especie;          // title species as typed; empty or "0" = every species
    QString especieCaption;   // species description or "< Todas >"
    CashFlowFormat format = CashFlowFormat::Sintetico;
    bool showDayColumns = false; // forced on by the analytical format
};

// Why a period cannot be run; None when it can.
enum class CashFlowPeriodProblem { None, MissingInitial, MissingFinal, FinalBeforeInitial };

// Checks a period: each date must be given (the zero date counts as not given) and the final
// date must not come before the initial date. Equal dates pass.
CashFlowPeriodProblem checkCashFlowPeriod(const QDate& initial, const QDate& final);
QString cashFlowPeriodMessage(CashFlowPeriodProblem problem);

// The caption of the chosen format item: "Sintético" or "Analítico".
QString cashFlowFormatCaption(CashFlowFormat format);

// The species caption for a species text: "< Todas >" when the text is not a number other than
// 0, otherwise the species description; none when no species has that code.
std::optional<QString> cashFlowSpeciesCaption(const QString& especie);
inline const QString kInvalidSpeciesMessage = QStringLiteral("Espécie inválida !");

// One report run without any window: resolves the company filter into selection list 1, opens
// the movements, sets the texts and the format options of the layout, and hands the report to a
// device. The parameter window and the headless runner both use it.
class CashFlowRun : public QObject {
    Q_OBJECT
public:
    explicit CashFlowRun(QObject* parent = nullptr, CashFlowSessionFacts facts = {});
    ~CashFlowRun() override;

    enum class Outcome { Ready, UnknownCompany, InvalidSpecies, NoData };
    struct Preparation {
        Outcome outcome = Outcome::Ready;
        // For UnknownCompany, InvalidSpecies and NoData: what to tell the user.
        QString message;
        CashFlowDataSets::CompanyFilter companies;
        bool ready() const { return outcome == Outcome::Ready; }
    };

    static QString noDataMessage();

    // How the movements are read: the whole period before the report runs, or a fortnight at a
    // time as the layout reaches it, so a preview can show page 1 once the first fortnight is
    // read. Both give the report the same rows.
    enum class MovementReading { WholePeriod, ByFortnight };

    // Company filter, movements and format options, in that order. The period must have passed
    // checkCashFlowPeriod. When the outcome is not Ready nothing is left open. Database errors
    // propagate, with the movements closed.
    Preparation prepare(const CashFlowRunParameters& parameters,
                        MovementReading reading = MovementReading::WholePeriod);

    // Writes the prepared report into a PDF file without any dialog; throws report::ReportError
    // when the file cannot be written.
    void writePdf(const QString& path);
    // Prints the prepared report with the print dialog; false when the user cancelled.
    bool print();
    // Ends a run: the movements are closed; the balance data sets stay as the last fortnight
    // left them.
    void finish();

    CashFlowDataSets& dataSets() { return *dataSets_; }
    CashFlowLayout& layout() { return *layout_; }
    report::Report& ppReport();
    // The parameters of the run being prepared or printed.
    const CashFlowDataSets::Parameters& boundParameters() const { return bound_; }
    // What the last prepare() was asked for.
    const CashFlowRunParameters& runParameters() const { return parameters_; }

    // Makes the balance data sets hold a fortnight of the prepared run; they are read again only
    // when they hold another one.
    void reopenBalances(int quinzena);
    void openWantedBalances();
    bool openMovements(MovementReading reading);

    // The movement rows of the prepared run as the layout reads them, every row read so far.
    const CashFlowMovementPipeline& movements() const { return *ppRelatorio_; }
    // Reads the parts of the period the layout has not reached yet, so that movements() holds
    // the whole period; the layout then finds them read.
    void readRemainingMovements();
    // The balances the run read for a fortnight. One the layout has not printed yet is read now
    // and kept for the rest of the run; the layout's own balance data sets follow it again when
    // it next reads them.
    const CashFlowFortnightBalances& fortnightBalances(int quinzena);

private:
    void readBalances(int quinzena);

    std::unique_ptr<CashFlowDataSets> dataSets_;
    std::unique_ptr<CashFlowMovementPipeline> ppRelatorio_;
    std::unique_ptr<data::QueryPipeline> saldoQuery_;
    std::unique_ptr<data::QueryPipeline> saldoFinalQuery_;
    std::unique_ptr<CashFlowBalancePipeline> ppBDEPipelineSaldo_;
    std::unique_ptr<CashFlowBalancePipeline> ppBDEPipelineSaldoFinal_;
    std::unique_ptr<CashFlowLayout> layout_;
    CashFlowDataSets::Parameters bound_;
    std::optional<int> wantedBalances_; // the fortnight the layout last asked balances for
    CashFlowRunParameters parameters_;
    std::optional<int> balancesFortnight_; // the fortnight the balance data sets hold
    std::map<int, CashFlowFortnightBalances> keptBalances_; // of the run in progress
};
