/*
 * Turns one printed figure into the list of rows that add up to it. The figure's kind picks one of
 * three statements (movements, bank balances, closing line); the run's parameters and the figure's
 * keys are bound by name, and the opened rows then have their document texts reformatted in place.
 * Each row carries its signed share in VALOR_CONTADO, which drillDownTotal sums from the rows
 * already read, so the query must have been opened by openDrillDown first. The company list comes
 * from selectedCompaniesJson rather than from the parameters, so it has to be still that of the
 * run that printed the figure.
 */
#include "reports/CashFlowDrillDown.h"

#include "data/QueryValues.h"
#include "data/SqlDialect.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/ResultSet.h"
#include "report/NumberFormat.h"
#include "reports/CashFlowCompanyList.h"
#include "reports/CashFlowDrillDownStatements.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace cashflow {
namespace {

// The signed share of a row in the figure, unlike VALOR: a debit of 100 has VALOR 100 but counts
// as -100 in a movement figure, and as +100 in the closing line, which subtracts movements.
const QString kCounted = QStringLiteral("VALOR_CONTADO");

// How many of the movement keys a figure's block narrows by: type, origin, group, item.
int keyLevel(CashFlowFigure::Kind kind) {
    // The levels are cumulative, since the statement applies each key test once :nivel reaches its
    // number. An origin gives 2, so type and origin must match while group and item stay open; an
    // item gives 4 and all of them must match.
    switch (kind) {
    case CashFlowFigure::Kind::Type:
        return 1;
    case CashFlowFigure::Kind::Origin:
        return 2;
    case CashFlowFigure::Kind::ClassGroup:
        return 3;
    case CashFlowFigure::Kind::Item:
        return 4;
    default:
        return 0;
    }
}

void bindMovementParameters(dbe::Query& query, const CashFlowDataSets::Parameters& p) {
    query.paramByName(QStringLiteral("empresa_local")).setInteger(p.empresaLocal);
    query.paramByName(QStringLiteral("especie")).setText(p.especie);
    query.paramByName(QStringLiteral("data_base")).setDate(p.dataBase);
}

// Shared by the three statements. `quinzena` counts from 0, `coluna` from 1 to 15; a `coluna` of 0
// makes the statements take every day of the fortnight.
void bindPeriod(dbe::Query& query, const CashFlowDataSets::Parameters& p, int quinzena,
                int coluna) {
    query.paramByName(QStringLiteral("data_inicial")).setDate(p.dataInicial);
    query.paramByName(QStringLiteral("data_final")).setDate(p.dataFinal);
    query.paramByName(QStringLiteral("codigo_empresa")).setInteger(p.codigoEmpresa);
    query.paramByName(QStringLiteral("empresas")).setText(selectedCompaniesJson());
    query.paramByName(QStringLiteral("quinzena")).setInteger(quinzena);
    query.paramByName(QStringLiteral("coluna")).setInteger(coluna);
}

// Numbers read as floating point and the days as date-times, whatever the driver gives.
void declareTypes(dbe::Query& query) {
    // The three lists together name every column the statements select, so a column added there
    // needs its type here too. This runs after the SQL is set and before the query opens.
    for (const char* c :
         {"EMPRESA", "EMPRESA_LOCAL", "VALOR", "VALOR_SINAL", "INDICE", "VALOR_CONTADO"})
        query.setFieldType(QString::fromLatin1(c), dbe::FieldType::Float);
    for (const char* c :
         {"LANCAMENTO", "ORIGEM", "CONTA", "DOCUMENTO", "EMPENHO", "GRUPO", "ESPECIE", "TIPO"})
        query.setFieldType(QString::fromLatin1(c), dbe::FieldType::Text);
    query.setFieldType(QStringLiteral("DIA"), dbe::FieldType::DateTime);
    query.setFieldType(QStringLiteral("DATA"), dbe::FieldType::DateTime);
}

// A balance's period total is the balance of the fortnight's last day within the period, so
// it is made up of that day's lines only.
int balanceColumn(const CashFlowFigure& figure, const CashFlowDataSets::Parameters& p) {
    // A printed day column is used as it is; only the period total (0) needs a day chosen. For 1
    // to 20 March, fortnight 1 starts on the 16th and its last day within the period is the 20th,
    // column 5. Passing 0 on would list the balance of each day and add up a stock several times.
    if (figure.coluna > 0)
        return figure.coluna;
    return CashFlowDataSets::lastColumnInPeriod(p.dataInicial, p.dataFinal, figure.quinzena);
}

// One line per line of text: a title click rewrites the statement from its marker line on.
QStringList statementLines(const QString& text) {
    return text.split(QLatin1Char('\n'));
}

// The costs a document text quotes ("(custo 25.16 de 83.38)") come with the database's dot
// decimals; they show in the module's number format, as every other amount does.
void formatDocumentAmounts(dbe::Query& query) {
    static const QRegularExpression cost(
        QStringLiteral("\\(custo (-?\\d+(?:\\.\\d+)?) de (-?\\d+(?:\\.\\d+)?)\\)"));
    const report::NumberFormat money(QStringLiteral("#,0.00;-#,0.00"));
    const dbe::ResultSet& rows = query.rows();
    int column = -1;
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (rows.columns()[size_t(c)].name.compare(QLatin1String("DOCUMENTO"),
                                                   Qt::CaseInsensitive) == 0)
            column = c;
    }
    if (column < 0)
        return;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString text = rows.value(r, column).toString();
        // Only the first such quote in a text is rewritten, and the document number around it
        // stays as it came. Receipts, cheques and payments without a cost line have no quote and
        // are skipped.
        const QRegularExpressionMatch m = cost.match(text);
        if (!m.hasMatch())
            continue;
        const QString formatted = QStringLiteral("(custo %1 de %2)")
                                      .arg(money.format(m.captured(1).toDouble()),
                                           money.format(m.captured(2).toDouble()));
        query.setLocalValue(
            r, column, QString(text).replace(m.capturedStart(), m.capturedLength(), formatted));
    }
}

} // namespace

void openDrillDown(dbe::Query& query, const CashFlowFigure& figure,
                   const CashFlowDataSets::Parameters& parameters) {
    // The order of steps matters: close, set the SQL, bind its parameters, declare the types,
    // open, and only then rework the rows, which do not exist before the open.
    query.close();
    const data::Dialect dialect = data::currentDialect();
    switch (figure.kind) {
    case CashFlowFigure::Kind::Item:
    case CashFlowFigure::Kind::ClassGroup:
    case CashFlowFigure::Kind::Origin:
    case CashFlowFigure::Kind::Type:
        query.setSql(statementLines(sqlDetalheMovimentos().in(dialect)));
        bindMovementParameters(query, parameters);
        // Movements are flows, so the figure's column goes in unchanged: 0 adds up all days of the
        // fortnight, which is what a movement's period total means. The balance cases below go
        // through balanceColumn instead.
        bindPeriod(query, parameters, figure.quinzena, figure.coluna);
        query.paramByName(QStringLiteral("nivel")).setInteger(keyLevel(figure.kind));
        // All four keys are bound whatever the level, because the statement names them all; those
        // beyond :nivel do not narrow the rows.
        query.paramByName(QStringLiteral("descricao_tipo")).setText(figure.descricaoTipo);
        query.paramByName(QStringLiteral("origem")).setText(figure.origem);
        query.paramByName(QStringLiteral("descricao_grupo")).setText(figure.descricaoGrupo);
        query.paramByName(QStringLiteral("codigo_empenho")).setInteger(figure.codigoEmpenho);
        break;
    case CashFlowFigure::Kind::Account:
    case CashFlowFigure::Kind::Banks:
        query.setSql(statementLines(sqlDetalheSaldoBanco().in(dialect)));
        bindPeriod(query, parameters, figure.quinzena, balanceColumn(figure, parameters));
        // With 1 the statement keeps the account whose number and name both match; with 0, for the
        // sum of the accounts, it ignores the two keys bound below.
        query.paramByName(QStringLiteral("filtra_conta"))
            .setInteger(figure.kind == CashFlowFigure::Kind::Account ? 1 : 0);
        query.paramByName(QStringLiteral("numero_conta")).setText(figure.numeroConta);
        query.paramByName(QStringLiteral("nome_conta")).setText(figure.descricao);
        break;
    case CashFlowFigure::Kind::Closing:
        query.setSql(statementLines(sqlDetalheSaldoFinal().in(dialect)));
        bindMovementParameters(query, parameters);
        // Balances and subtracted movements are held to the same single day. With a balance of
        // 1000 and a counted credit of 200 that day, the rows count 1000 and -200 and the total is
        // 800.
        bindPeriod(query, parameters, figure.quinzena, balanceColumn(figure, parameters));
        break;
    }
    declareTypes(query);
    query.open();
    data::normalizeReportValues(query);
    formatDocumentAmounts(query);
    query.first();
}

double drillDownTotal(const dbe::Query& query) {
    const dbe::ResultSet& rows = query.rows();
    int column = -1;
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (rows.columns()[size_t(c)].name.compare(kCounted, Qt::CaseInsensitive) == 0)
            column = c;
    }
    // Rows without the counted column give 0, as does an empty result.
    if (column < 0)
        return 0.0;
    double total = 0.0;
    for (int r = 0; r < rows.rowCount(); ++r)
        total += rows.value(r, column).toDouble();
    // Adding binary fractions leaves tiny remainders, so the sum is brought back to whole cents:
    // 0.1 + 0.2 gives 0.30000000000000004 and returns as 0.3.
    return std::round(total * 100.0) / 100.0;
}

QString drillDownTitle(const QString& field) {
    // Sources of the module's catalogue: the titles follow the module's language.
    static const QHash<QString, const char*> titles{
        {QStringLiteral("DIA"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Dia")},
        {QStringLiteral("DATA"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Data")},
        {QStringLiteral("LANCAMENTO"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Lançamento")},
        {QStringLiteral("ORIGEM"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Origem")},
        {QStringLiteral("EMPRESA"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Empresa")},
        {QStringLiteral("EMPRESA_LOCAL"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Empresa Local")},
        {QStringLiteral("CONTA"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Conta")},
        {QStringLiteral("DOCUMENTO"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Documento")},
        {QStringLiteral("EMPENHO"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Empenho")},
        {QStringLiteral("GRUPO"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Grupo")},
        {QStringLiteral("ESPECIE"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Espécie")},
        {QStringLiteral("TIPO"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Tipo")},
        {QStringLiteral("VALOR"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Valor")},
        {QStringLiteral("VALOR_SINAL"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Valor com Sinal")},
        {QStringLiteral("INDICE"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Índice")},
        {QStringLiteral("VALOR_CONTADO"), QT_TRANSLATE_NOOP("CashFlowDrillDown", "Valor Contado")},
    };
    // The table holds only source texts, and the translation is looked up on each call, so the
    // static table stays valid when the language changes. The name is matched in upper case; an
    // unknown field returns as it was given.
    const char* source = titles.value(field.toUpper(), nullptr);
    return source ? QCoreApplication::translate("CashFlowDrillDown", source) : field;
}

} // namespace cashflow
