/*
 * Resolves the companies typed for the cash flow report, reads the period's movements in
 * fortnights of 15 days and opens the report and balance queries. A run goes from
 * resolveCompanyFilter, whose codes are bound to later statements as a JSON array, to
 * openMovements and then openBalances. Two answers kept for the run pick the statements: whether
 * the session may write its period table, and whether a daily summary is kept. Reading movements
 * also gathers closing sums per fortnight, which openBalances reuses while the parameters stay
 * equal.
 */
#include "reports/CashFlowDataSets.h"

#include "data/DatabaseRoutines.h"
#include "data/QueryValues.h"
#include "data/SqlDialect.h"
#include "dbe/Query.h"
#include "reports/CashFlowCompanyList.h"
#include "reports/CashFlowStatements.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int companyList = 1; // selection list of the report's company filter

// The statement for the driver behind the alias. The prepared statement is kept while the text
// stays, so the balance queries reopened for every fortnight are parsed once.
void useStatement(dbe::Query& query, const data::DialectSql& sql) {
    const QString& text = sql.in(data::currentDialect());
    if (query.sqlText() != text)
        query.setSql(text);
}

// The report reads numbers as floating point and the period as date-times, whatever type the
// driver gives a computed column.
void declareTypes(dbe::Query& query, const QStringList& textColumns,
                  const QStringList& numberColumns, const QStringList& dateTimeColumns = {}) {
    for (const QString& c : textColumns)
        query.setFieldType(c, dbe::FieldType::Text);
    for (const QString& c : numberColumns)
        query.setFieldType(c, dbe::FieldType::Float);
    for (const QString& c : dateTimeColumns)
        query.setFieldType(c, dbe::FieldType::DateTime);
}

// The sixteen figure columns of one fortnight in a fixed order: DATA_1 to DATA_15, then TOTAL.
QStringList dayColumnsAndTotal() {
    QStringList columns;
    for (int k = 1; k <= 15; ++k)
        columns << QStringLiteral("DATA_%1").arg(k);
    columns << QStringLiteral("TOTAL");
    return columns;
}

// A balance row's TOTAL is its figure on the fortnight's last day within the period; the days
// after the final date keep their balances but do not count.
void totalAsLastDayInPeriod(dbe::Query& query, int lastColumn) {
    // With a period of 1 to 20 January the second fortnight has lastColumn 5, so TOTAL takes the
    // value of DATA_5 in each row.
    const dbe::ResultSet& rows = query.rows();
    const int total = rows.columnIndex(QStringLiteral("TOTAL"));
    const int last = rows.columnIndex(QStringLiteral("DATA_%1").arg(lastColumn));
    // A result without either column keeps its rows as they came.
    if (total < 0 || last < 0)
        return;
    for (int r = 0; r < rows.rowCount(); ++r)
        query.setLocalValue(r, total, rows.value(r, last));
    query.first();
}

// The values are normalized before anyone reads a row, and the cursor is put back on the first row
// for the caller.
void openNormalized(dbe::Query& query) {
    query.open();
    data::normalizeReportValues(query);
    query.first();
}

// Raises the server's work memory for the statements that read the movements, for as long as
// the object lives (see cashflow::sqlMemoriaTrabalho).
class ReportWorkMemory {
public:
    ReportWorkMemory() {
        // An empty statement means there is nothing to raise for this driver. query_ then stays
        // empty, which also tells the destructor to do nothing.
        if (cashflow::sqlMemoriaTrabalho().in(data::currentDialect()).isEmpty())
            return;
        query_.emplace(data::libraryAlias);
        query_->setSql(cashflow::sqlMemoriaTrabalho().in(data::currentDialect()));
        query_->open();
        // The statement returns a value in its first column, which is kept here and bound as
        // "anterior" when the object ends.
        previous_ = query_->field(0).value();
        query_->close();
    }
    // A setting that cannot be put back is left to the transaction's end: a failed statement
    // inside the host's transaction aborts it, and its rollback undoes the change too.
    ~ReportWorkMemory() {
        if (!query_)
            return;
        // A destructor may not let an exception out, since that would end the program, so a
        // failure to restore stops here.
        try {
            query_->setSql(cashflow::sqlRestauraMemoriaTrabalho().in(data::currentDialect()));
            query_->paramByName(QStringLiteral("anterior")).setValue(previous_);
            query_->open();
            query_->close();
        } catch (const std::exception&) {
        }
    }
    // A copy would put the old value back a second time, possibly while the other object still
    // needs the raised one.
    ReportWorkMemory(const ReportWorkMemory&) = delete;
    ReportWorkMemory& operator=(const ReportWorkMemory&) = delete;

private:
    std::optional<dbe::Query> query_;
    QVariant previous_;
};

// The new query belongs to the parent, which deletes it along with its other children, so callers
// keep a plain pointer.
dbe::Query* makeQuery(const QString& name, QObject* parent) {
    auto* query = new dbe::Query(data::libraryAlias, parent);
    query->setObjectName(name);
    return query;
}

} // namespace

// The five named data sets are children of this object, while the working queries are held by
// unique pointers and have no parent. Column types are declared once here, before any of the data
// sets is opened.
CashFlowDataSets::CashFlowDataSets(QObject* parent)
    : QObject(parent)
    , Q_EmpresaLocal(makeQuery(QStringLiteral("Q_EmpresaLocal"), this))
    , qryEmpresa(makeQuery(QStringLiteral("qryEmpresa"), this))
    , Q_Relatorio(makeQuery(QStringLiteral("Q_Relatorio"), this))
    , Q_Saldo(makeQuery(QStringLiteral("Q_Saldo"), this))
    , Q_SaldoFinal(makeQuery(QStringLiteral("Q_SaldoFinal"), this))
    , clearMovementsQuery_(std::make_unique<dbe::Query>(data::libraryAlias))
    , fillMovementsQuery_(std::make_unique<dbe::Query>(data::libraryAlias))
    , closingMovementsQuery_(std::make_unique<dbe::Query>(data::libraryAlias))
    , movementKeysQuery_(std::make_unique<dbe::Query>(data::libraryAlias))
    , daySummaryQuery_(std::make_unique<dbe::Query>(data::libraryAlias)) {
    const QStringList days = dayColumnsAndTotal();
    declareTypes(*Q_EmpresaLocal, {QStringLiteral("RAZAO_SOCIAL")},
                 {QStringLiteral("CODIGO_EMPRESA")});
    declareTypes(*qryEmpresa, {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("UF")},
                 {QStringLiteral("CODIGO_EMPRESA")});
    declareTypes(*Q_Relatorio,
                 {QStringLiteral("QUEBRA"), QStringLiteral("DESCRICAO_TIPO"),
                  QStringLiteral("ORIGEM"), QStringLiteral("DESCRICAO_GRUPO"),
                  QStringLiteral("DESCRICAO")},
                 QStringList{QStringLiteral("ORDEM"), QStringLiteral("CODIGO_GRUPO_EMPENHO"),
                             QStringLiteral("CODIGO_EMPENHO"), QStringLiteral("QUINZENA")} +
                     days,
                 {QStringLiteral("P_DATA_INICIAL"), QStringLiteral("P_DATA_FINAL")});
    declareTypes(*Q_Saldo, {QStringLiteral("NUMERO_CONTA"), QStringLiteral("DESCRICAO")},
                 QStringList{QStringLiteral("QUINZENA")} + days);
    declareTypes(*Q_SaldoFinal, {}, QStringList{QStringLiteral("QUINZENA")} + days);
}

CashFlowDataSets::~CashFlowDataSets() = default;

QString CashFlowDataSets::unknownCompanyMessage(const QString& line) {
    return QCoreApplication::translate("CashFlowRun", "Empresa (%1) não cadastrada!").arg(line);
}

void CashFlowDataSets::openLocalCompanies() {
    useStatement(*Q_EmpresaLocal, cashflow::sqlEmpresaLocal());
    openNormalized(*Q_EmpresaLocal);
}

CashFlowDataSets::InvalidSpecies::InvalidSpecies()
    : std::runtime_error(invalidSpeciesMessage().toStdString()) {}

// Blank text is accepted; otherwise the trimmed text must be a whole number that fits an int. So "
// 12 " passes, while "12a" and "99999999999" do not.
bool CashFlowDataSets::validSpecies(const QString& especie) {
    const QString text = especie.trimmed();
    if (text.isEmpty())
        return true;
    bool number = false;
    text.toInt(&number);
    return number;
}

QString CashFlowDataSets::invalidSpeciesMessage() {
    return QCoreApplication::translate("CashFlowRun",
                                       "Espécie inválida! Informe o código numérico da espécie, "
                                       "ou 0 para todas as espécies.");
}

// Counts the blocks of 15 days begun by the period, both end dates included. From 1 to 31 January
// is 30 days apart, 30 / 15 + 1 = 3 fortnights; 1 to 15 January gives 14 / 15 + 1 = 1. An invalid
// or reversed period gives 0.
int CashFlowDataSets::fortnightCount(const Parameters& parameters) {
    if (!parameters.dataInicial.isValid() || !parameters.dataFinal.isValid() ||
        parameters.dataFinal < parameters.dataInicial)
        return 0;
    return int(parameters.dataInicial.daysTo(parameters.dataFinal) / 15) + 1;
}

// Fortnights count from 0 and columns from 1. For 1 to 20 January the dates are 19 days apart:
// fortnight 0 gives 19 - 0 + 1 = 20, held to 15, and fortnight 1 gives 19 - 15 + 1 = 5. The lower
// limit keeps the result a valid column even for a fortnight past the end.
int CashFlowDataSets::lastColumnInPeriod(const QDate& dataInicial, const QDate& dataFinal,
                                         int quinzena) {
    const qint64 day = dataInicial.daysTo(dataFinal) - 15 * qint64(quinzena) + 1;
    return int(std::clamp<qint64>(day, 1, 15));
}

// Starts a run by dropping what the previous one kept, then looks up each typed line as a company.
// The codes found go to companyCodes_, which the later statements bind, so this has to run before
// openMovements and openBalances. The caller learns of a failed lookup from unknownLine.
CashFlowDataSets::CompanyFilter CashFlowDataSets::resolveCompanyFilter(const QString& memoText) {
    closingMovements_.reset(); // a new run, with a new selection list
    movementKeys_.reset();
    movementSource_.reset();
    readOnly_.reset();
    companyCodes_.clear();
    // The drill-down of this run binds the same list; published however the resolving ends, as
    // the session's list keeps the lines resolved before an unknown one.
    const auto publish = qScopeGuard([this] { cashflow::setSelectedCompanies(companyCodes_); });
    CompanyFilter result;
    // The report's own statements take the list bound; the session's list is still written for
    // other readers of it, where the session may write.
    const bool writeList = !sessionReadOnly();
    if (writeList)
        LimpaClausulaIn(companyList);
    // With nothing typed, companyCodes_ stays empty and is bound as "[]"; Empresa 0 in the result
    // marks that no company was chosen.
    if (memoText.trimmed().isEmpty()) {
        result.Empresa = 0;
        result.EmpresasCabecalho = QStringLiteral("<Todas>");
        return result;
    }

    result.Empresa = 1;
    useStatement(*qryEmpresa, cashflow::sqlEmpresa());
    int count = 0;
    QString onlyCompany;
    // The two-character break comes first in the pattern so that it matches as one break rather
    // than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : memoText.split(lineBreak)) {
        // Blank lines are passed over: "5", an empty line and "12" choose two companies.
        if (line.trimmed().isEmpty())
            continue;
        qryEmpresa->close();
        qryEmpresa->paramByName(QStringLiteral("codigo_empresa")).setText(line);
        openNormalized(*qryEmpresa);
        // The first line without a company ends the lookup. Codes found before it stay in
        // companyCodes_ and are published by the guard above.
        if (qryEmpresa->isEmpty()) {
            qryEmpresa->close();
            result.unknownLine = line;
            return result;
        }
        // The code comes from the row found, not from the typed text, so the list holds what the
        // database returned.
        const int code = int(qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
        if (writeList)
            InsereClausulaIn(companyList, QVariant(code));
        companyCodes_.push_back(code);
        // Codes are joined for the heading, as in "5 - 12".
        if (result.EmpresasCabecalho.isEmpty())
            result.EmpresasCabecalho = QString::number(code);
        else
            result.EmpresasCabecalho += QStringLiteral(" - ") + QString::number(code);
        onlyCompany = qryEmpresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        ++count;
    }
    qryEmpresa->close();
    // A single company is shown by its name in place of its code.
    if (count == 1)
        result.EmpresasCabecalho = onlyCompany;
    return result;
}

void CashFlowDataSets::bindPeriod(dbe::Query& query, const Parameters& parameters) const {
    query.paramByName(QStringLiteral("data_inicial")).setDate(parameters.dataInicial);
    query.paramByName(QStringLiteral("data_final")).setDate(parameters.dataFinal);
    query.paramByName(QStringLiteral("codigo_empresa")).setInteger(parameters.codigoEmpresa);
}

// The filters needed by a statement that reads the movements itself. A statement that reads the
// filled session table does without them, as they were applied when the table was filled.
void CashFlowDataSets::bindMovementFilters(dbe::Query& query, const Parameters& parameters) const {
    query.paramByName(QStringLiteral("empresa_local")).setInteger(parameters.empresaLocal);
    query.paramByName(QStringLiteral("especie")).setText(parameters.especie);
    query.paramByName(QStringLiteral("data_base")).setDate(parameters.dataBase);
    query.paramByName(QStringLiteral("empresas")).setText(companyCodesJson());
}

// Built from this object's own codes, not from the process-wide list, so a run in another object
// does not change what this one binds. Codes 5 and 12 give "[5,12]", no codes give "[]".
QString CashFlowDataSets::companyCodesJson() const {
    QStringList codes;
    for (const int code : companyCodes_)
        codes << QString::number(code);
    return QLatin1Char('[') + codes.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Every parameter of a reading of the movements: the fill's, or those of a statement that
// computes the period's rows itself.
void CashFlowDataSets::bindReading(dbe::Query& query, const Parameters& parameters,
                                   std::optional<std::pair<int, int>> range,
                                   cashflow::MovementSource source) {
    bindMovementFilters(query, parameters);
    bindPeriod(query, parameters);
    // Key bounds are bound only when the movement tables are the source; binding them may itself
    // run queries to find the bounds.
    if (source == cashflow::MovementSource::MovementTables)
        bindMovementKeys(query, parameters, range);
    if (range) {
        query.paramByName(QStringLiteral("quinzena_inicial")).setInteger(range->first);
        query.paramByName(QStringLiteral("quinzena_final")).setInteger(range->second);
    }
}

// Once per run. A session that may not write reads with statements that keep the period's
// rows to themselves.
bool CashFlowDataSets::sessionReadOnly() {
    // The answer is kept so that the statements of a run agree on where the period's rows are. A
    // change halfway would have one statement read a table that another had not filled.
    if (readOnly_)
        return *readOnly_;
    // movementSource borrows this same query. Each of the two closes it before returning and keeps
    // only the answer, so neither disturbs the other.
    dbe::Query& query = *daySummaryQuery_;
    query.close();
    useStatement(query, cashflow::sqlSomenteLeitura());
    query.open();
    readOnly_ = query.field(0).asInteger() == 1;
    query.close();
    return *readOnly_;
}

cashflow::PeriodRows CashFlowDataSets::periodRows() {
    return sessionReadOnly() ? cashflow::PeriodRows::InStatement
                             : cashflow::PeriodRows::SessionTable;
}

// Reads the whole period as a new run. The company codes are not cleared here: they remain those
// of the last resolveCompanyFilter.
bool CashFlowDataSets::openMovements(const Parameters& parameters) {
    closingMovements_.reset(); // a new run
    movementKeys_.reset();
    movementSource_.reset();
    readOnly_.reset();
    return openMovements(parameters, std::nullopt);
}

// Reads some fortnights within the current run, so the kept answers and closing sums stay. The
// limits are cut to the period: with 3 fortnights, a request for -1 to 5 becomes 0 to 2.
bool CashFlowDataSets::openMovements(const Parameters& parameters, int firstQuinzena,
                                     int lastQuinzena) {
    return openMovements(parameters,
                         std::pair{std::max(firstQuinzena, 0),
                                   std::min(lastQuinzena, fortnightCount(parameters) - 1)});
}

bool CashFlowDataSets::openMovements(const Parameters& parameters,
                                     std::optional<std::pair<int, int>> range) {
    Q_Relatorio->close();
    // Has to live until the end of the method, because the report's statement opened below may
    // read the movements itself.
    const ReportWorkMemory memory;
    // Must come before the report is opened: when the session table is in use, this fills the rows
    // the report's statement reads.
    readMovements(parameters, range);
    const cashflow::PeriodRows rows = periodRows();
    const cashflow::MovementSource source = movementSource();
    useStatement(*Q_Relatorio, range ? cashflow::sqlRelatorioQuinzenas(rows, source)
                                     : cashflow::sqlRelatorio(rows, source));
    // A statement that computes the rows itself needs the full set of filters; one that reads the
    // session table needs just the dates and, for a partial reading, the fortnights.
    if (rows == cashflow::PeriodRows::InStatement) {
        bindReading(*Q_Relatorio, parameters, range, source);
    } else {
        Q_Relatorio->paramByName(QStringLiteral("data_inicial")).setDate(parameters.dataInicial);
        Q_Relatorio->paramByName(QStringLiteral("data_final")).setDate(parameters.dataFinal);
        if (range) {
            Q_Relatorio->paramByName(QStringLiteral("quinzena_inicial")).setInteger(range->first);
            Q_Relatorio->paramByName(QStringLiteral("quinzena_final")).setInteger(range->second);
        }
    }
    openNormalized(*Q_Relatorio);
    return !Q_Relatorio->isEmpty();
}

// Brings the period's rows up to date for the parameters and then gathers their closing sums. In a
// session that may not write, the table steps are skipped and the closing statement reads the
// movements by itself.
void CashFlowDataSets::readMovements(const Parameters& parameters,
                                     std::optional<std::pair<int, int>> range) {
    // Checked before the table is cleared, so a bad species leaves the earlier rows in place.
    if (!validSpecies(parameters.especie))
        throw InvalidSpecies();
    const cashflow::MovementSource source = movementSource();
    if (periodRows() == cashflow::PeriodRows::SessionTable) {
        // The table is emptied first, so it holds the rows of the latest reading only and a second
        // reading does not add to the first.
        useStatement(*clearMovementsQuery_, cashflow::sqlLimpaMovimentoPeriodo());
        clearMovementsQuery_->execSql();
        dbe::Query& fill = *fillMovementsQuery_;
        useStatement(fill, range ? cashflow::sqlMovimentoPeriodoQuinzenas(source)
                                 : cashflow::sqlMovimentoPeriodo(source));
        bindReading(fill, parameters, range, source);
        fill.execSql();
    }
    // Comes after the fill, because in a session that may write the closing statement takes its
    // sums from the table just filled.
    readClosingMovements(parameters, range);
}

// Once per run: whether the database keeps the summary of the movements by day. Its marked days
// are read from the movement tables in the same statement, so the run neither sums them nor
// waits for a writer of them, and a day not summed yet still shows the movements as they are.
cashflow::MovementSource CashFlowDataSets::movementSource() {
    // Kept for the run because the source also decides which parameters are bound; the readings of
    // one run must not mix the two.
    if (movementSource_)
        return *movementSource_;
    dbe::Query& query = *daySummaryQuery_;
    query.close();
    useStatement(query, cashflow::sqlResumoDiario());
    query.open();
    const bool kept = query.field(0).asInteger() == 1;
    query.close();
    movementSource_ =
        kept ? cashflow::MovementSource::DaySummary : cashflow::MovementSource::MovementTables;
    return *movementSource_;
}

// True when the fortnight was read with equal parameters, whether or not it had any sums. With
// ranges 0 to 1 and 4 to 4 read, fortnight 1 is covered and fortnight 3 is not.
bool CashFlowDataSets::ClosingMovements::covers(const Parameters& p, int quinzena) const {
    if (!(parameters == p))
        return false;
    return std::any_of(fortnights.begin(), fortnights.end(), [&](const auto& range) {
        return range.first <= quinzena && quinzena <= range.second;
    });
}

// The closing movements of the fortnights just read into the period's table join those the run
// read before.
void CashFlowDataSets::readClosingMovements(const Parameters& parameters,
                                            std::optional<std::pair<int, int>> range) {
    // Sums of other parameters are thrown away, since they cannot be combined; with equal
    // parameters the new ones are added to those already held.
    if (!closingMovements_ || !(closingMovements_->parameters == parameters))
        closingMovements_ = ClosingMovements{parameters, {}, {}};
    dbe::Query& query = *closingMovementsQuery_;
    query.close();
    const cashflow::PeriodRows rows = periodRows();
    const cashflow::MovementSource source = movementSource();
    useStatement(query, range ? cashflow::sqlMovimentoQuinzenasIntervalo(rows, source)
                              : cashflow::sqlMovimentoQuinzenas(rows, source));
    if (rows == cashflow::PeriodRows::InStatement) {
        bindReading(query, parameters, range, source);
    } else {
        query.paramByName(QStringLiteral("data_inicial")).setDate(parameters.dataInicial);
        if (range) {
            query.paramByName(QStringLiteral("quinzena_inicial")).setInteger(range->first);
            query.paramByName(QStringLiteral("quinzena_final")).setInteger(range->second);
        }
    }
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        ClosingMovement values;
        // Field 0 is the fortnight's number, so the values are shifted by one: values[0] is DATA_1
        // from field 1 and values[15] is TOTAL from field 16.
        for (int k = 0; k < int(values.size()); ++k)
            values[size_t(k)] = query.field(k + 1).value(); // DATA_1..DATA_15, TOTAL
        // A fortnight read again replaces its earlier sums instead of keeping the old ones.
        closingMovements_->sums.insert_or_assign(int(query.field(0).asInteger()),
                                                 std::move(values));
    }
    query.close();
    // Noted only after the rows were read, so a failed reading does not count as covered.
    // Fortnights without rows are noted as well, which keeps them from being read again. A whole
    // period of 3 fortnights is noted as 0 to 2.
    closingMovements_->fortnights.push_back(
        range.value_or(std::pair{0, fortnightCount(parameters) - 1}));
}

// Returns the sums, reading the movements first if the fortnight is not covered. That reading
// takes the whole period, so later calls for its other fortnights need none. In a session that may
// write, it also replaces the contents of the period's table. The reference is to this object's
// own store, which a new run empties.
const CashFlowDataSets::ClosingMovements&
CashFlowDataSets::closingMovements(const Parameters& parameters, int quinzena) {
    if (!closingMovements_ || !closingMovements_->covers(parameters, quinzena)) {
        const ReportWorkMemory memory;
        readMovements(parameters, std::nullopt);
    }
    return *closingMovements_;
}

// Finds the first and last movement key of the period and keeps them with their parameters, so the
// run's readings share the same limits.
void CashFlowDataSets::readPeriodKeys(const Parameters& parameters) {
    if (movementKeys_ && movementKeys_->parameters == parameters)
        return;
    // Dropped before the query runs: if it fails, no bounds of other parameters are left behind.
    movementKeys_.reset();
    dbe::Query& keys = *movementKeysQuery_;
    keys.close();
    useStatement(keys, cashflow::sqlIntervaloMovimentos());
    keys.paramByName(QStringLiteral("data_inicial")).setDate(parameters.dataInicial);
    keys.paramByName(QStringLiteral("data_final")).setDate(parameters.dataFinal);
    keys.paramByName(QStringLiteral("data_base")).setDate(parameters.dataBase);
    keys.open();
    keys.first();
    movementKeys_ = MovementKeys{parameters, keys.field(0).value(), keys.field(1).value()};
    keys.close();
}

namespace {

// A part's own key bounds kept within the run's: a movement keyed after the run read the
// period's bounds stays out of every reading of the run.
std::pair<QVariant, QVariant> withinRun(const QVariant& first, const QVariant& last,
                                        const QVariant& runFirst, const QVariant& runLast) {
    // A missing bound has to stay null, because converting it to a number would give 0 and pass
    // for a real key.
    if (first.isNull() || last.isNull() || runFirst.isNull() || runLast.isNull())
        return {QVariant(), QVariant()};
    // Takes the overlap of the two intervals: a part of 100 to 250 in a run of 120 to 200 gives
    // 120 to 200. A part keyed wholly after the run, 210 to 250, gives 210 to 200, which contains
    // no key.
    return {std::max(first.toLongLong(), runFirst.toLongLong()),
            std::min(last.toLongLong(), runLast.toLongLong())};
}

} // namespace

void CashFlowDataSets::bindMovementKeys(dbe::Query& query, const Parameters& parameters,
                                        std::optional<std::pair<int, int>> range) {
    // Has to come first, as both branches below use movementKeys_ without testing it.
    readPeriodKeys(parameters);
    if (!range) {
        query.paramByName(QStringLiteral("movimento_inicial")).setValue(movementKeys_->first);
        query.paramByName(QStringLiteral("movimento_final")).setValue(movementKeys_->last);
        return;
    }
    // A reading of some fortnights reads their days and, for rows without item, the earlier
    // days of the period: each part by the keys of its own days only.
    dbe::Query& keys = *movementKeysQuery_;
    // The query is the one readPeriodKeys uses; that method has already copied its bounds, so it
    // can be closed and given another statement.
    keys.close();
    useStatement(keys, cashflow::sqlIntervaloMovimentosQuinzenas());
    keys.paramByName(QStringLiteral("data_inicial")).setDate(parameters.dataInicial);
    keys.paramByName(QStringLiteral("data_final")).setDate(parameters.dataFinal);
    keys.paramByName(QStringLiteral("data_base")).setDate(parameters.dataBase);
    keys.paramByName(QStringLiteral("quinzena_inicial")).setInteger(range->first);
    keys.paramByName(QStringLiteral("quinzena_final")).setInteger(range->second);
    keys.open();
    keys.first();
    // Fields 0 and 1 bound the chosen fortnights, fields 2 and 3 the earlier days. Both pairs are
    // copied out before the query is closed.
    const auto fortnights = withinRun(keys.field(0).value(), keys.field(1).value(),
                                      movementKeys_->first, movementKeys_->last);
    const auto earlier = withinRun(keys.field(2).value(), keys.field(3).value(),
                                   movementKeys_->first, movementKeys_->last);
    keys.close();
    query.paramByName(QStringLiteral("movimento_inicial_quinzenas")).setValue(fortnights.first);
    query.paramByName(QStringLiteral("movimento_final_quinzenas")).setValue(fortnights.second);
    query.paramByName(QStringLiteral("movimento_inicial_anteriores")).setValue(earlier.first);
    query.paramByName(QStringLiteral("movimento_final_anteriores")).setValue(earlier.second);
}

// Opens the two balance queries for one fortnight, counted from 0. Q_Saldo depends only on its own
// parameters, while Q_SaldoFinal also receives the fortnight's closing sums, which may first have
// to be read.
void CashFlowDataSets::openBalances(const Parameters& parameters, int quinzena) {
    // Checked here too, because a fortnight already covered would not reach the check in
    // readMovements.
    if (!validSpecies(parameters.especie))
        throw InvalidSpecies();
    Q_Saldo->close();
    useStatement(*Q_Saldo, cashflow::sqlSaldo());
    bindPeriod(*Q_Saldo, parameters);
    Q_Saldo->paramByName(QStringLiteral("empresas")).setText(companyCodesJson());
    Q_Saldo->paramByName(QStringLiteral("quinzena")).setInteger(quinzena);
    openNormalized(*Q_Saldo);
    // Both balance queries use the same last column, so their totals refer to the same day.
    const int lastColumn =
        lastColumnInPeriod(parameters.dataInicial, parameters.dataFinal, quinzena);
    totalAsLastDayInPeriod(*Q_Saldo, lastColumn);

    Q_SaldoFinal->close();
    // Nothing below changes the stored sums, so the reference and the iterator found in them hold
    // to the end of the method.
    const ClosingMovements& movements = closingMovements(parameters, quinzena);
    const auto found = movements.sums.find(quinzena);
    useStatement(*Q_SaldoFinal, cashflow::sqlSaldoFinal());
    bindPeriod(*Q_SaldoFinal, parameters);
    Q_SaldoFinal->paramByName(QStringLiteral("empresas")).setText(companyCodesJson());
    Q_SaldoFinal->paramByName(QStringLiteral("quinzena")).setInteger(quinzena);
    // Tells the statement whether the fortnight has sums at all, which the values alone would not
    // show, as null may also be a stored value.
    Q_SaldoFinal->paramByName(QStringLiteral("movimento_existe"))
        .setInteger(found != movements.sums.end() ? 1 : 0);
    // The order matches the stored values: k from 0 to 14 goes to movimento_1 to movimento_15, and
    // k = 15 to movimento_total.
    for (int k = 0; k < 16; ++k) {
        const QString name =
            k < 15 ? QStringLiteral("movimento_%1").arg(k + 1) : QStringLiteral("movimento_total");
        dbe::Param& param = Q_SaldoFinal->paramByName(name);
        // The statement is kept from one fortnight to the next, so without sums the parameters are
        // set to null explicitly; otherwise figures of the fortnight bound before could remain.
        if (found != movements.sums.end())
            param.setValue(found->second[size_t(k)]);
        else
            param.setNull();
    }
    openNormalized(*Q_SaldoFinal);
    totalAsLastDayInPeriod(*Q_SaldoFinal, lastColumn);
}
