#include "reports/CashFlowRun.h"

#include "data/DatabaseRoutines.h"
#include "data/QueryPipeline.h"
#include "dbe/Database.h"
#include "dbe/Engine.h"
#include "dbe/Query.h"
#include "report/Report.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// The platform's date-time zero: an editor holding it has no date.
const QDate zeroDate(1899, 12, 30);

bool given(const QDate& date) {
    return date.isValid() && date != zeroDate;
}

} // namespace

CashFlowPeriodProblem checkCashFlowPeriod(const QDate& initial, const QDate& final) {
    if (!given(initial))
        return CashFlowPeriodProblem::MissingInitial;
    if (!given(final))
        return CashFlowPeriodProblem::MissingFinal;
    if (final < initial)
        return CashFlowPeriodProblem::FinalBeforeInitial;
    return CashFlowPeriodProblem::None;
}

QString cashFlowPeriodMessage(CashFlowPeriodProblem problem) {
    switch (problem) {
    case CashFlowPeriodProblem::MissingInitial:
        return QCoreApplication::translate("CashFlowRun",
                                           "ATENÇÃO: É necessário informar a data inicial");
    case CashFlowPeriodProblem::MissingFinal:
        return QCoreApplication::translate("CashFlowRun",
                                           "ATENÇÃO: É necessário informar a data final");
    case CashFlowPeriodProblem::FinalBeforeInitial:
        return QCoreApplication::translate(
            "CashFlowRun", "ATENÇÃO: A data final deve ser maior ou igual a data inicial");
    case CashFlowPeriodProblem::None:
        break;
    }
    return {};
}

QString cashFlowFormatCaption(CashFlowFormat format) {
    return format == CashFlowFormat::Analitico ? QStringLiteral("Analítico")
                                               : QStringLiteral("Sintético");
}

std::optional<QString> cashFlowSpeciesCaption(const QString& especie) {
    bool number = false;
    const int code = especie.trimmed().toInt(&number);
    if (!number || code == 0)
        return QStringLiteral("< Todas >");
    // The key goes as typed: it is what the statements will receive too.
    const QString description =
        BuscaValor(QStringLiteral("KAVRO_FIN.Especie_Titulo"), QStringLiteral("Descricao"),
                   QStringLiteral("codigo_especie"), QString(), QVariant(especie))
            .toString();
    if (description.isEmpty())
        return std::nullopt;
    return description;
}

CashFlowRun::CashFlowRun(QObject* parent, CashFlowSessionFacts facts)
    : QObject(parent)
    , dataSets_(std::make_unique<CashFlowDataSets>())
    , ppRelatorio_(std::make_unique<CashFlowMovementPipeline>(QStringLiteral("Relatorio"),
                                                              *dataSets_->Q_Relatorio))
    , saldoQuery_(std::make_unique<data::QueryPipeline>(QStringLiteral("ppBDEPipelineSaldo"),
                                                        *dataSets_->Q_Saldo))
    , saldoFinalQuery_(std::make_unique<data::QueryPipeline>(
          QStringLiteral("ppBDEPipelineSaldoFinal"), *dataSets_->Q_SaldoFinal))
    , ppBDEPipelineSaldo_(
          std::make_unique<CashFlowBalancePipeline>(*saldoQuery_, [this] { openWantedBalances(); }))
    , ppBDEPipelineSaldoFinal_(std::make_unique<CashFlowBalancePipeline>(
          *saldoFinalQuery_, [this] { openWantedBalances(); })) {
    layout_ = std::make_unique<CashFlowLayout>(
        CashFlowSources{ppRelatorio_.get(), ppBDEPipelineSaldo_.get(),
                        ppBDEPipelineSaldoFinal_.get(),
                        [this](int quinzena) { reopenBalances(quinzena); }},
        std::move(facts));
    // Stopping the preview's generation also stops a statement still running for it.
    layout_->ppReport().setCancelHandler([this] {
        const QString alias = dataSets_->Q_Relatorio->databaseName();
        if (dbe::Database* database = dbe::Engine::instance().findDatabase(alias))
            database->cancel();
    });
}

// The layout reads the pipelines while it is torn down; they go after it.
CashFlowRun::~CashFlowRun() {
    layout_.reset();
}

// The fortnight header asks for its fortnight's balances each time it prints, the repetitions
// at the top of continuation pages included; they are read when the closing blocks read them.
void CashFlowRun::reopenBalances(int quinzena) {
    wantedBalances_ = quinzena;
}

// Within one run the balances of a fortnight stay what they were, so only a new fortnight reads
// them again.
void CashFlowRun::openWantedBalances() {
    if (!wantedBalances_)
        return;
    const int quinzena = *wantedBalances_;
    if (balancesFortnight_ == quinzena && dataSets_->Q_Saldo->isActive() &&
        dataSets_->Q_SaldoFinal->isActive())
        return;
    readBalances(quinzena);
}

void CashFlowRun::readBalances(int quinzena) {
    balancesFortnight_.reset();
    dataSets_->openBalances(bound_, quinzena);
    balancesFortnight_ = quinzena;
    keptBalances_[quinzena] = {CashFlowKeptRows::copyOf(*dataSets_->Q_Saldo),
                               CashFlowKeptRows::copyOf(*dataSets_->Q_SaldoFinal)};
}

const CashFlowFortnightBalances& CashFlowRun::fortnightBalances(int quinzena) {
    if (const auto kept = keptBalances_.find(quinzena); kept != keptBalances_.end())
        return kept->second;
    // The data sets now hold this fortnight; the layout's next read brings back the one it
    // wants (openWantedBalances compares with balancesFortnight_).
    readBalances(quinzena);
    return keptBalances_.at(quinzena);
}

void CashFlowRun::readRemainingMovements() {
    ppRelatorio_->readAhead();
}

report::Report& CashFlowRun::ppReport() {
    return layout_->ppReport();
}

QString CashFlowRun::noDataMessage() {
    return QCoreApplication::translate(
        "CashFlowRun", "Não existem dados para serem impressos com os parâmetros informados.!");
}

CashFlowRun::Preparation CashFlowRun::prepare(const CashFlowRunParameters& parameters,
                                              MovementReading reading) {
    // The company list and the parameters change.
    wantedBalances_.reset();
    balancesFortnight_.reset();
    keptBalances_.clear();
    parameters_ = parameters;
    Preparation result;
    result.companies = dataSets_->resolveCompanyFilter(parameters.empresas);
    if (!result.companies.ok()) {
        result.outcome = Outcome::UnknownCompany;
        result.message = CashFlowDataSets::unknownCompanyMessage(*result.companies.unknownLine);
        return result;
    }
    layout_->setCompaniesText(result.companies.EmpresasCabecalho);
    // A species text that names no species code would be read differently by each server.
    if (!CashFlowDataSets::validSpecies(parameters.especie)) {
        result.outcome = Outcome::InvalidSpecies;
        result.message = CashFlowDataSets::invalidSpeciesMessage();
        return result;
    }

    bound_ = {};
    bound_.dataInicial = parameters.dataInicial;
    bound_.dataFinal = parameters.dataFinal;
    bound_.dataBase = parameters.dataBase;
    bound_.empresaLocal = parameters.empresaLocal;
    bound_.codigoEmpresa = result.companies.Empresa;
    bound_.especie = parameters.especie;

    // Closed again on every way out but a prepared report.
    auto closeMovements = qScopeGuard([this] {
        ppRelatorio_->clear();
        dataSets_->Q_Relatorio->close();
    });
    if (!openMovements(reading)) {
        result.outcome = Outcome::NoData;
        result.message = noDataMessage();
        return result;
    }

    const bool showDays =
        parameters.showDayColumns || parameters.format == CashFlowFormat::Analitico;
    layout_->applyFormatOptions(showDays, parameters.format);
    CashFlowRunTexts texts;
    texts.formatCaption = cashFlowFormatCaption(parameters.format);
    texts.localCompany = parameters.empresaLocalText;
    texts.baseDate = parameters.dataBase.startOfDay();
    texts.speciesCaption = parameters.especieCaption;
    texts.initialDate = parameters.dataInicial.startOfDay();
    layout_->setRunTexts(texts);
    closeMovements.dismiss();
    return result;
}

bool CashFlowRun::openMovements(MovementReading reading) {
    if (reading == MovementReading::WholePeriod) {
        if (!dataSets_->openMovements(bound_))
            return false;
        ppRelatorio_->reset();
        return true;
    }
    // The fortnight is the outermost order of the movements, so reading them a fortnight at a
    // time gives the same rows in the same order. The report starts with the first fortnight
    // that has any; the layout asks for each later one when it gets there.
    const int fortnights = CashFlowDataSets::fortnightCount(bound_);
    for (int quinzena = 0; quinzena < fortnights; ++quinzena) {
        if (!dataSets_->openMovements(bound_, quinzena, quinzena))
            continue;
        ppRelatorio_->reset([this, fortnights, next = quinzena + 1]() mutable {
            if (next >= fortnights)
                return false;
            dataSets_->openMovements(bound_, next, next);
            ++next;
            return true;
        });
        return true;
    }
    return false;
}

void CashFlowRun::writePdf(const QString& path) {
    report::Report& report = ppReport();
    report.setDeviceType(report::kDevicePdfFile);
    report.setOutputFileName(path);
    report.setShowPrintDialog(false);
    report.setShowCancelDialog(false);
    report.print();
}

bool CashFlowRun::print() {
    report::Report& report = ppReport();
    report.setDeviceType(report::kDevicePrinter);
    report.setShowPrintDialog(true);
    report.setShowCancelDialog(true);
    return report.print();
}

void CashFlowRun::finish() {
    keptBalances_.clear();
    ppRelatorio_->clear();
    dataSets_->Q_Relatorio->close();
}
