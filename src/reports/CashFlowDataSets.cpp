#include "reports/CashFlowDataSets.h"

#include "data/DatabaseRoutines.h"
#include "data/SqlDialect.h"
#include "dbe/Query.h"
#include "reports/CashFlowStatements.h"

#include <QRegularExpression>
#include <QStringList>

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

QStringList dayColumnsAndTotal() {
    QStringList columns;
    for (int k = 1; k <= 15; ++k)
        columns << QStringLiteral("DATA_%1").arg(k);
    columns << QStringLiteral("TOTAL");
    return columns;
}

// Brings the fetched values in line with the declared types: integers of number columns become
// doubles, ISO texts of date-time columns become date-times.
void normalizeValues(dbe::Query& query) {
    const dbe::ResultSet& rows = query.rows();
    for (int c = 0; c < rows.columnCount(); ++c) {
        const dbe::FieldType type = rows.columns()[size_t(c)].type;
        if (type != dbe::FieldType::Float && type != dbe::FieldType::DateTime)
            continue;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant& v = rows.value(r, c);
            if (v.isNull())
                continue;
            if (type == dbe::FieldType::Float && v.typeId() != QMetaType::Double)
                query.setLocalValue(r, c, v.toDouble());
            else if (type == dbe::FieldType::DateTime && v.typeId() == QMetaType::QString)
                query.setLocalValue(r, c, dbe::parseDateTimeText(v.toString()));
            else if (type == dbe::FieldType::DateTime && v.typeId() == QMetaType::QDate)
                query.setLocalValue(r, c, v.toDate().startOfDay());
        }
    }
}

void openNormalized(dbe::Query& query) {
    query.open();
    normalizeValues(query);
    query.first();
}

dbe::Query* makeQuery(const QString& name, QObject* parent) {
    auto* query = new dbe::Query(data::libraryAlias, parent);
    query->setObjectName(name);
    return query;
}

} // namespace

CashFlowDataSets::CashFlowDataSets(QObject* parent)
    : QObject(parent)
    , Q_EmpresaLocal(makeQuery(QStringLiteral("Q_EmpresaLocal"), this))
    , qryEmpresa(makeQuery(QStringLiteral("qryEmpresa"), this))
    , Q_Relatorio(makeQuery(QStringLiteral("Q_Relatorio"), this))
    , Q_Saldo(makeQuery(QStringLiteral("Q_Saldo"), this))
    , Q_SaldoFinal(makeQuery(QStringLiteral("Q_SaldoFinal"), this)) {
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
    return QStringLiteral("Empresa (") + line + QStringLiteral(") não cadastrada!");
}

void CashFlowDataSets::openEmpresaLocal() {
    useStatement(*Q_EmpresaLocal, cashflow::sqlEmpresaLocal());
    openNormalized(*Q_EmpresaLocal);
}

CashFlowDataSets::CompanyFilter CashFlowDataSets::resolveCompanyFilter(const QString& memoText) {
    CompanyFilter result;
    LimpaClausulaIn(companyList);
    if (memoText.trimmed().isEmpty()) {
        result.Empresa = 0;
        result.EmpresasCabecalho = QStringLiteral("<Todas>");
        return result;
    }

    result.Empresa = 1;
    useStatement(*qryEmpresa, cashflow::sqlEmpresa());
    int count = 0;
    QString onlyCompany;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : memoText.split(lineBreak)) {
        if (line.trimmed().isEmpty())
            continue;
        qryEmpresa->close();
        qryEmpresa->paramByName(QStringLiteral("codigo_empresa")).setText(line);
        openNormalized(*qryEmpresa);
        if (qryEmpresa->isEmpty()) {
            qryEmpresa->close();
            result.unknownLine = line;
            return result;
        }
        const int code = int(qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
        InsereClausulaIn(companyList, QVariant(code));
        if (result.EmpresasCabecalho.isEmpty())
            result.EmpresasCabecalho = QString::number(code);
        else
            result.EmpresasCabecalho += QStringLiteral(" - ") + QString::number(code);
        onlyCompany = qryEmpresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        ++count;
    }
    qryEmpresa->close();
    if (count == 1)
        result.EmpresasCabecalho = onlyCompany;
    return result;
}

void CashFlowDataSets::bindPeriod(dbe::Query& query, const Parameters& parameters) const {
    query.paramByName(QStringLiteral("data_inicial")).setDate(parameters.dataInicial);
    query.paramByName(QStringLiteral("data_final")).setDate(parameters.dataFinal);
    query.paramByName(QStringLiteral("codigo_empresa")).setInteger(parameters.codigoEmpresa);
}

void CashFlowDataSets::bindMovementFilters(dbe::Query& query, const Parameters& parameters) const {
    query.paramByName(QStringLiteral("empresa_local")).setInteger(parameters.empresaLocal);
    query.paramByName(QStringLiteral("especie")).setText(parameters.especie);
    query.paramByName(QStringLiteral("data_base")).setDate(parameters.dataBase);
}

bool CashFlowDataSets::openRelatorio(const Parameters& parameters) {
    Q_Relatorio->close();
    useStatement(*Q_Relatorio, cashflow::sqlRelatorio());
    bindMovementFilters(*Q_Relatorio, parameters);
    bindPeriod(*Q_Relatorio, parameters);
    openNormalized(*Q_Relatorio);
    return !Q_Relatorio->isEmpty();
}

void CashFlowDataSets::openSaldos(const Parameters& parameters, int quinzena) {
    Q_Saldo->close();
    useStatement(*Q_Saldo, cashflow::sqlSaldo());
    bindPeriod(*Q_Saldo, parameters);
    Q_Saldo->paramByName(QStringLiteral("quinzena")).setInteger(quinzena);
    openNormalized(*Q_Saldo);

    Q_SaldoFinal->close();
    useStatement(*Q_SaldoFinal, cashflow::sqlSaldoFinal());
    bindMovementFilters(*Q_SaldoFinal, parameters);
    bindPeriod(*Q_SaldoFinal, parameters);
    Q_SaldoFinal->paramByName(QStringLiteral("quinzena")).setInteger(quinzena);
    openNormalized(*Q_SaldoFinal);
}
