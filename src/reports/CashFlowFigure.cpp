/*
 * Turns one printed figure of the report into a set of keyed values and back, and words its title.
 * toSource writes the row's keys and column, inColumn changes only the column, and fromSource
 * rebuilds the figure or returns nothing when the values do not fit. Both directions use the same
 * key constants and the same table of kind names, so a changed text takes effect in writing and
 * reading together. caption works from the fields alone and needs only the period's dates.
 */
#include "reports/CashFlowFigure.h"

#include "reports/CashFlowDataSets.h"

#include <QStringList>
#include <array>
#include <utility>

namespace {

const QString kReport = QStringLiteral("relatorio");
const QString kKind = QStringLiteral("bloco");
const QString kFortnight = QStringLiteral("quinzena");
const QString kColumn = QStringLiteral("coluna");
const QString kType = QStringLiteral("descricao_tipo");
const QString kOrigin = QStringLiteral("origem");
const QString kGroup = QStringLiteral("descricao_grupo");
const QString kItem = QStringLiteral("codigo_empenho");
const QString kName = QStringLiteral("descricao");
const QString kAccount = QStringLiteral("numero_conta");
const QString kThisReport = QStringLiteral("fluxo_caixa_realizado");

// Each kind appears once with a distinct name, since both lookups run through the whole table
// without stopping. A new kind needs an entry here, or fromSource will reject what toSource wrote
// for it.
const std::array<std::pair<CashFlowFigure::Kind, QString>, 7> kKindNames{{
    {CashFlowFigure::Kind::Item, QStringLiteral("empenho")},
    {CashFlowFigure::Kind::ClassGroup, QStringLiteral("grupo")},
    {CashFlowFigure::Kind::Origin, QStringLiteral("origem")},
    {CashFlowFigure::Kind::Type, QStringLiteral("tipo")},
    {CashFlowFigure::Kind::Account, QStringLiteral("conta")},
    {CashFlowFigure::Kind::Banks, QStringLiteral("banco")},
    {CashFlowFigure::Kind::Closing, QStringLiteral("saldo_final")},
}};

} // namespace

report::ItemSource CashFlowFigure::toSource() const {
    report::ItemSource source;
    source.insert(kReport, kThisReport);
    for (const auto& [k, name] : kKindNames) {
        if (k == kind)
            source.insert(kKind, name);
    }
    source.insert(kFortnight, quinzena);
    source.insert(kColumn, coluna);
    // The keys nest: a type's sum carries only the type, an origin's adds the origin, a group's
    // adds the group, and an item's adds its code and name.
    if (kind == Kind::Item || kind == Kind::ClassGroup || kind == Kind::Origin ||
        kind == Kind::Type)
        source.insert(kType, descricaoTipo);
    if (kind == Kind::Item || kind == Kind::ClassGroup || kind == Kind::Origin)
        source.insert(kOrigin, origem);
    if (kind == Kind::Item || kind == Kind::ClassGroup)
        source.insert(kGroup, descricaoGrupo);
    if (kind == Kind::Item) {
        source.insert(kItem, codigoEmpenho);
        source.insert(kName, descricao);
    }
    if (kind == Kind::Account) {
        source.insert(kAccount, numeroConta);
        source.insert(kName, descricao);
    }
    return source;
}

// The source is taken by value, so the caller's stays as it was and can serve the row's next
// column.
report::ItemSource CashFlowFigure::inColumn(report::ItemSource source, int coluna) {
    source.insert(kColumn, coluna);
    return source;
}

std::optional<CashFlowFigure> CashFlowFigure::fromSource(const report::ItemSource& source) {
    if (source.value(kReport).toString() != kThisReport)
        return std::nullopt;
    CashFlowFigure figure;
    const QString kindName = source.value(kKind).toString();
    bool known = false;
    for (const auto& [k, name] : kKindNames) {
        if (name == kindName) {
            figure.kind = k;
            known = true;
        }
    }
    bool fortnightOk = false;
    bool columnOk = false;
    figure.quinzena = source.value(kFortnight).toInt(&fortnightOk);
    figure.coluna = source.value(kColumn).toInt(&columnOk);
    // Column 0 is accepted because it means the row's total; 16 or a negative fortnight is
    // refused, as is a number that does not convert.
    if (!known || !fortnightOk || !columnOk || figure.quinzena < 0 || figure.coluna < 0 ||
        figure.coluna > 15)
        return std::nullopt;
    figure.descricaoTipo = source.value(kType).toString();
    figure.origem = source.value(kOrigin).toString();
    figure.descricaoGrupo = source.value(kGroup).toString();
    // Read without a conversion check, so a value that is no number gives 0.
    figure.codigoEmpenho = source.value(kItem).toInt();
    figure.descricao = source.value(kName).toString();
    figure.numeroConta = source.value(kAccount).toString();
    return figure;
}

QString CashFlowFigure::caption(const QDate& dataInicial, const QDate& dataFinal) const {
    QStringList row;
    switch (kind) {
    case Kind::Item:
        row << descricaoTipo << origem << descricaoGrupo << descricao;
        break;
    case Kind::ClassGroup:
        row << descricaoTipo << origem << descricaoGrupo;
        break;
    case Kind::Origin:
        row << descricaoTipo << origem;
        break;
    case Kind::Type:
        row << descricaoTipo;
        break;
    case Kind::Account:
        row << QStringLiteral("Banco") << (numeroConta + QLatin1Char(' ') + descricao);
        break;
    case Kind::Banks:
        row << QStringLiteral("Banco") << QStringLiteral("Soma das contas");
        break;
    case Kind::Closing:
        row << QStringLiteral("Saldo Final");
        break;
    }
    // Fortnights are blocks of 15 days counted from dataInicial, not calendar halves: from
    // 01/03/2024, quinzena 1 starts on 16/03/2024, and its coluna 3 is 18/03/2024. The product is
    // widened to 64 bits because fromSource sets no upper limit on quinzena.
    const QDate first = dataInicial.addDays(15 * qint64(quinzena));
    const bool balance = kind == Kind::Account || kind == Kind::Banks || kind == Kind::Closing;
    // A balance is not summed over days, so its total names one day. Without a valid dataFinal it
    // falls through to the wording for a whole fortnight.
    if (coluna == 0 && balance && dataFinal.isValid()) {
        const int last = CashFlowDataSets::lastColumnInPeriod(dataInicial, dataFinal, quinzena);
        row.removeAll(QString());
        return row.join(QStringLiteral(" / ")) + QStringLiteral(" — Total Período: saldo de ") +
               first.addDays(last - 1).toString(QStringLiteral("dd/MM/yyyy"));
    }
    const QString when = coluna > 0
                             ? first.addDays(coluna - 1).toString(QStringLiteral("dd/MM/yyyy"))
                             : QStringLiteral("Total Período %1 a %2")
                                   .arg(first.toString(QStringLiteral("dd/MM/yyyy")),
                                        first.addDays(14).toString(QStringLiteral("dd/MM/yyyy")));
    // Drops empty parts, such as the type of a group without one, so that no stray separator is
    // printed.
    row.removeAll(QString());
    return row.join(QStringLiteral(" / ")) + QStringLiteral(" — ") + when;
}
