#include "reports/CashFlowDrillDownStatements.h"

#include "data/StatementMarkers.h"
#include "reports/CashFlowStatementParts.h"

#include <QStringList>
#include <functional>

// The movement classification is written in three more places, kept in agreement by tests:
//   CashFlowStatements.cpp  the report's own branches; the filters, origins, day arithmetic and
//       item lists here are its fragments (CashFlowStatementParts), and every printed figure is
//       the sum of the rows listed here (CashFlowDrillDownTest.EveryPrintedFigureIsTheSumOfItsRows)
//   db/schema/sql/sqlite/001_resumo_fluxo_caixa_dia.sql and .../postgres/... the view
//       kavro_fin.fluxo_caixa_movimento behind the day summary, one text on both servers
//       (ClassificationViewTest.BothServersViewsAreOneText)
// The drill-down reads the movement tables only: it lists each movement, which the summary no
// longer holds one by one.

namespace cashflow {
namespace {

using data::Dialect;
using data::DialectSql;

// A text parameter: PostgreSQL must be told its type where it meets an expression.
QString textParam(Dialect dialect, const QString& name) {
    return dialect == Dialect::Postgres ? QStringLiteral(":%1::text").arg(name)
                                        : QStringLiteral(":%1").arg(name);
}

// ---- the report's movement filters ----------------------------------------------------------

QString commonFilters(Dialect dialect, const QString& companyColumn) {
    return parts::periodFilter().in(dialect) + parts::speciesFilter().in(dialect) +
           parts::boundCompanyFilter(dialect, companyColumn);
}

// ---- one row per contribution of the four movement sources ----------------------------------
// Columns: origem, tipo, especie, data, codigo_empenho (the item the report files it under),
// empenho_caixa (the item the closing line requires to be a cash-flow item), valor,
// codigo_empresa, codigo_empresa_local, sequencial_conta_corrente, documento.

QString bankStatementBranch(Dialect dialect) {
    return QStringLiteral("SELECT 'Extrato Bancário' origem, e.tipo, e.descricao especie, m.data,\n"
                          "       m.codigo_empenho, h.codigo_empenho empenho_caixa, m.valor,\n"
                          "       m.codigo_empresa, CAST(NULL AS integer) codigo_empresa_local,\n"
                          "       m.sequencial_conta_corrente,\n"
                          "       'Histórico ' || h.descricao\n"
                          "       || coalesce(' - ' || m.numero_documento, '') documento\n"
                          "  FROM kavro_fin.movimento_bancario m\n"
                          "  JOIN kavro_fin.historico_bancario h\n"
                          "    ON h.codigo_historico_bancario = m.codigo_historico\n"
                          "  JOIN kavro_fin.especie_movimento e\n"
                          "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n"
                          " WHERE ") +
           parts::notSettled() + parts::bankStatementOrTransfer() +
           commonFilters(dialect, QStringLiteral("m.codigo_empresa"));
}

// The net payment apportioned to each cost line by the line's share of the title value.
QString paymentsBranch(Dialect dialect) {
    return QStringLiteral("SELECT ") + parts::titleOrigin(QStringLiteral("Pagamentos")) +
           QStringLiteral(" origem,\n"
                          "       e.tipo, e.descricao especie, m.data, c.codigo_empenho,\n"
                          "       t.codigo_empenho empenho_caixa,\n"
                          "       ") +
           parts::apportionedPayment() +
           QStringLiteral(
               " valor,\n"
               "       t.codigo_empresa, t.codigo_empresa_local, m.sequencial_conta_corrente,\n"
               "       'Título a pagar ' || coalesce(t.numero_documento,\n"
               "                                     '#' || t.sequencial_titulo_pagar)\n"
               "       || CASE WHEN c.valor IS NULL THEN ''\n"
               "               ELSE ' (custo ' || c.valor || ' de ' || t.valor || ')' END\n"
               "       documento\n"
               "  FROM kavro_fin.movimento_bancario m\n") +
           parts::paymentJoins() + QStringLiteral(" WHERE 1 = 1\n") +
           commonFilters(dialect, QStringLiteral("t.codigo_empresa")) +
           parts::localCompanyFilter(QStringLiteral("t"));
}

QString receiptsBranch(Dialect dialect) {
    return QStringLiteral("SELECT ") + parts::titleOrigin(QStringLiteral("Recebimentos")) +
           QStringLiteral(
               " origem,\n"
               "       e.tipo, e.descricao especie, m.data, t.codigo_empenho,\n"
               "       t.codigo_empenho empenho_caixa, r.valor_liquido valor,\n"
               "       t.codigo_empresa, t.codigo_empresa_local, m.sequencial_conta_corrente,\n"
               "       'Título a receber ' || coalesce(t.numero_documento,\n"
               "                                       '#' || t.sequencial_titulo_receber)\n"
               "       documento\n"
               "  FROM kavro_fin.movimento_bancario m\n") +
           parts::receiptJoins() + QStringLiteral(" WHERE 1 = 1\n") +
           commonFilters(dialect, QStringLiteral("t.codigo_empresa")) +
           parts::localCompanyFilter(QStringLiteral("t"));
}

QString chequeBranch(Dialect dialect) {
    return QStringLiteral(
               "SELECT 'Recebimentos' origem, e.tipo, e.descricao especie, m.data,\n"
               "       c.codigo_empenho, c.codigo_empenho empenho_caixa, r.valor_liquido valor,\n"
               "       c.codigo_empresa, c.codigo_empresa_local, m.sequencial_conta_corrente,\n"
               "       'Cheque ' || c.numero_cheque documento\n"
               "  FROM kavro_fin.movimento_bancario m\n") +
           parts::chequeJoins() + QStringLiteral(" WHERE 1 = 1\n") +
           commonFilters(dialect, QStringLiteral("c.codigo_empresa")) +
           parts::localCompanyFilter(QStringLiteral("c"));
}

// Only values above zero count, each with the sign of its species type; the fortnight and day
// column are the report's (no column for a date-time after midnight).
QString countedMovements(Dialect dialect) {
    return QStringLiteral("SELECT movimento.*,\n"
                          "       CASE WHEN tipo = 'C' THEN valor ELSE -valor END valor_sinal,\n") +
           parts::fortnightAndColumn().in(dialect) + QStringLiteral("  FROM (\n") +
           bankStatementBranch(dialect) + QStringLiteral("UNION ALL\n") + paymentsBranch(dialect) +
           QStringLiteral("UNION ALL\n") + receiptsBranch(dialect) + QStringLiteral("UNION ALL\n") +
           chequeBranch(dialect) +
           QStringLiteral(") movimento\n"
                          " WHERE valor > 0\n");
}

// ---- classification items and groups, as the report lists them -----------------------------

const DialectSql movementDay{QStringLiteral("date(x.data)"), QStringLiteral("x.data::date")};

const QString accountText =
    parts::accountNumber(QStringLiteral("cc")) + QStringLiteral("\n       || ' ' || cc.nome_conta");

// The movement rows of the fortnight :quinzena on day :coluna (every day for 0), filed under
// their classification item and group; `extraFilter` narrows them, `counted` is what each adds.
QString movementRows(Dialect dialect, const QString& entry, const QString& counted,
                     const QString& extraFilter) {
    return QStringLiteral("SELECT ") + movementDay.in(dialect) +
           QStringLiteral(" \"DIA\", x.data \"DATA\", '%1' \"LANCAMENTO\",\n"
                          "       x.origem \"ORIGEM\", x.codigo_empresa \"EMPRESA\",\n"
                          "       x.codigo_empresa_local \"EMPRESA_LOCAL\",\n"
                          "       ")
               .arg(entry) +
           accountText +
           QStringLiteral(" \"CONTA\",\n"
                          "       x.documento \"DOCUMENTO\",\n"
                          "       e.codigo_empenho || ' - ' || e.descricao \"EMPENHO\",\n"
                          "       g.descricao \"GRUPO\", x.especie \"ESPECIE\",\n"
                          "       CASE x.tipo WHEN 'C' THEN 'Crédito' ELSE 'Débito' END \"TIPO\",\n"
                          "       x.valor \"VALOR\", x.valor_sinal \"VALOR_SINAL\",\n"
                          "       CAST(NULL AS numeric) \"INDICE\", ") +
           counted +
           QStringLiteral(" \"VALOR_CONTADO\"\n"
                          "  FROM (\n") +
           countedMovements(dialect) +
           QStringLiteral(") x\n"
                          "  JOIN (\n") +
           parts::itemList() +
           QStringLiteral(") e ON e.codigo_empenho = x.codigo_empenho\n"
                          "  JOIN (\n") +
           parts::groupList() +
           QStringLiteral(") g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho\n"
                          "  LEFT JOIN kavro_fin.conta_corrente cc\n"
                          "    ON cc.sequencial_conta_corrente = x.sequencial_conta_corrente\n"
                          " WHERE x.quinzena = :quinzena\n"
                          "   AND x.coluna IS NOT NULL\n"
                          "   AND (:coluna = 0 OR x.coluna = :coluna)\n") +
           extraFilter;
}

// Rows without a classification item print under the item 1000000 (only when the item list
// holds one) and show, in place of their own value, the sum of the earlier such rows of the
// statement: a row per day and origin `x`, each earlier movement `mv` counted once for every
// later row it is carried into. `cashOnly` keeps, on both sides, only movements whose own item
// is a cash-flow item, as the closing line does.
const DialectSql earlierOrigin{QStringLiteral("mv.origem < x.origem"),
                               QStringLiteral("mv.origem < x.origem COLLATE \"C\"")};

QString carriedRows(Dialect dialect, const QString& entry, const QString& counted, bool cashOnly,
                    const QString& keys) {
    const QString cash = QStringLiteral("           AND %1.empenho_caixa IN ") +
                         parts::cashItems() + QStringLiteral("\n");
    return QStringLiteral("SELECT ") + movementDay.in(dialect) +
           QStringLiteral(" \"DIA\", mv.data \"DATA\", '%1' \"LANCAMENTO\",\n"
                          "       x.origem \"ORIGEM\", mv.codigo_empresa \"EMPRESA\",\n"
                          "       mv.codigo_empresa_local \"EMPRESA_LOCAL\",\n"
                          "       ")
               .arg(entry) +
           accountText +
           QStringLiteral(
               " \"CONTA\",\n"
               "       mv.documento \"DOCUMENTO\",\n"
               "       e.codigo_empenho || ' - ' || e.descricao \"EMPENHO\",\n"
               "       g.descricao \"GRUPO\", mv.especie \"ESPECIE\",\n"
               "       CASE mv.tipo WHEN 'C' THEN 'Crédito' ELSE 'Débito' END \"TIPO\",\n"
               "       mv.valor \"VALOR\", mv.valor_sinal \"VALOR_SINAL\",\n"
               "       CAST(NULL AS numeric) \"INDICE\", ") +
           counted +
           QStringLiteral(" \"VALOR_CONTADO\"\n"
                          "  FROM (SELECT DISTINCT r.origem, r.data, r.quinzena, r.coluna\n"
                          "          FROM (\n") +
           countedMovements(dialect) +
           QStringLiteral(") r\n"
                          "         WHERE r.codigo_empenho IS NULL\n") +
           (cashOnly ? cash.arg(QStringLiteral("r")) : QString()) +
           QStringLiteral(") x\n"
                          "  JOIN (\n") +
           countedMovements(dialect) +
           QStringLiteral(") mv\n"
                          "    ON mv.codigo_empenho IS NULL\n"
                          "   AND (mv.data < x.data OR (mv.data = x.data AND ") +
           earlierOrigin.in(dialect) + QStringLiteral("))\n") +
           (cashOnly ? cash.arg(QStringLiteral("mv")) : QString()) + QStringLiteral("  JOIN (\n") +
           parts::itemList() +
           QStringLiteral(") e ON e.codigo_empenho = 1000000\n"
                          "  JOIN (\n") +
           parts::groupList() +
           QStringLiteral(") g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho\n"
                          "  LEFT JOIN kavro_fin.conta_corrente cc\n"
                          "    ON cc.sequencial_conta_corrente = mv.sequencial_conta_corrente\n"
                          " WHERE x.quinzena = :quinzena\n"
                          "   AND x.coluna IS NOT NULL\n"
                          "   AND (:coluna = 0 OR x.coluna = :coluna)\n") +
           keys;
}

// ---- bank balances --------------------------------------------------------------------------

const DialectSql& dayOfFortnight = parts::dayOfFortnight();

const DialectSql balanceOf{QStringLiteral("kavro_saldo_anterior(%1, %2)"),
                           QStringLiteral("kavro_fin.saldo_anterior(%1, %2)")};
const DialectSql indexOf{QStringLiteral("kavro_valor_indice(%1, %2)"),
                         QStringLiteral("kavro_fin.valor_indice(%1, %2)")};
const DialectSql asTimestamp{QStringLiteral("%1"), QStringLiteral("CAST(%1 AS timestamp)")};
const DialectSql dayAfter{QStringLiteral("date(%1, '+1 day')"), QStringLiteral("(%1 + 1)")};

// The accounts of the bank block (with `accountFilter`) crossed with the days asked for: day k
// of the fortnight as `dia`, for k = :coluna or every k when it is 0.
QString accountsAndDays(Dialect dialect, const QString& accountFilter) {
    QStringList numbers;
    for (int k = 1; k <= 15; ++k)
        numbers << QStringLiteral("SELECT %1 k").arg(k);
    return QStringLiteral(
               "  FROM (SELECT c.sequencial_conta_corrente, c.codigo_empresa, c.codigo_indice,\n"
               "               ") +
           parts::accountNumber(QStringLiteral("c")) +
           QStringLiteral(" numero_conta,\n"
                          "               c.nome_conta\n"
                          "          FROM kavro_fin.conta_corrente c\n"
                          "          JOIN kavro_fin.agencia ag\n"
                          "            ON ag.sequencial_agencia = c.sequencial_agencia\n"
                          "         WHERE c.incide_fluxo = 1\n"
                          "           AND c.ativa = 'S'\n") +
           parts::boundCompanyFilter(dialect, QStringLiteral("c.codigo_empresa")) +
           parts::fortnightInPeriod().in(dialect) + accountFilter +
           QStringLiteral(") a\n"
                          " CROSS JOIN (SELECT n.k, ") +
           dayOfFortnight.in(dialect).arg(QStringLiteral("n.k - 1")) +
           QStringLiteral(" dia\n"
                          "               FROM (") +
           numbers.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") n\n"
                          "              WHERE :coluna = 0 OR n.k = :coluna) d\n");
}

QString balanceRow(Dialect dialect, const QString& entry, const QString& balanceDay,
                   const QString& dataColumn) {
    const QString balance =
        balanceOf.in(dialect).arg(QStringLiteral("a.sequencial_conta_corrente"), balanceDay);
    const QString index =
        indexOf.in(dialect).arg(QStringLiteral("a.codigo_indice"), QStringLiteral("d.dia"));
    return QStringLiteral(
               "SELECT d.dia \"DIA\", %1 \"DATA\", '%2' \"LANCAMENTO\",\n"
               "       CAST(NULL AS text) \"ORIGEM\", a.codigo_empresa \"EMPRESA\",\n"
               "       CAST(NULL AS integer) \"EMPRESA_LOCAL\",\n"
               "       a.numero_conta || ' ' || a.nome_conta \"CONTA\",\n"
               "       CAST(NULL AS text) \"DOCUMENTO\", CAST(NULL AS text) \"EMPENHO\",\n"
               "       CAST(NULL AS text) \"GRUPO\", CAST(NULL AS text) \"ESPECIE\",\n"
               "       CAST(NULL AS text) \"TIPO\",\n"
               "       %3 \"VALOR\", %3 \"VALOR_SINAL\", %4 \"INDICE\",\n"
               "       %3 * %4 \"VALOR_CONTADO\"\n")
        .arg(dataColumn, entry, balance, index);
}

const QString detailOrder =
    data::orderByMarker +
    QStringLiteral("\nORDER BY \"DIA\", \"LANCAMENTO\" DESC, \"DATA\", \"CONTA\", \"DOCUMENTO\"\n");

// What identifies a row first, then the values, then the rest.
QString wrap(const QString& rows) {
    return QStringLiteral("SELECT \"DIA\", \"LANCAMENTO\", \"ORIGEM\", \"DOCUMENTO\", \"CONTA\",\n"
                          "       \"EMPENHO\", \"GRUPO\", \"ESPECIE\", \"TIPO\", \"VALOR\",\n"
                          "       \"VALOR_SINAL\", \"INDICE\", \"VALOR_CONTADO\", \"DATA\",\n"
                          "       \"EMPRESA\", \"EMPRESA_LOCAL\"\n"
                          "  FROM (\n") +
           rows + QStringLiteral(") detalhe\n") + detailOrder;
}

// ---- the statements -------------------------------------------------------------------------

QString detalheMovimentos(Dialect dialect) {
    const QString keys =
        QStringLiteral("   AND (:nivel < 1 OR coalesce(g.descricao_tipo, '') = %1)\n"
                       "   AND (:nivel < 2 OR x.origem = %2)\n"
                       "   AND (:nivel < 3 OR g.descricao = %3)\n"
                       "   AND (:nivel < 4 OR e.codigo_empenho = :codigo_empenho)\n")
            .arg(textParam(dialect, QStringLiteral("descricao_tipo")),
                 textParam(dialect, QStringLiteral("origem")),
                 textParam(dialect, QStringLiteral("descricao_grupo")));
    return wrap(
        movementRows(dialect, QStringLiteral("Movimento"), QStringLiteral("x.valor_sinal"), keys) +
        QStringLiteral("UNION ALL\n") +
        carriedRows(dialect, QStringLiteral("Movimento sem empenho acumulado"),
                    QStringLiteral("mv.valor_sinal"), false, keys));
}

// An account's balance on a day is its balance at the end of the day before the fortnight plus
// every movement of the account since, whatever the report's filters; times the day's index.
QString detalheSaldoBanco(Dialect dialect) {
    const QString accountFilter = QStringLiteral("           AND (:filtra_conta = 0\n"
                                                 "                OR (%1\n"
                                                 "                        = %2\n"
                                                 "                    AND c.nome_conta = %3))\n")
                                      .arg(parts::accountNumber(QStringLiteral("c")),
                                           textParam(dialect, QStringLiteral("numero_conta")),
                                           textParam(dialect, QStringLiteral("nome_conta")));
    const QString dayBefore = dayOfFortnight.in(dialect).arg(QStringLiteral("-1"));
    const QString start = dayOfFortnight.in(dialect).arg(0);
    const QString index =
        indexOf.in(dialect).arg(QStringLiteral("a.codigo_indice"), QStringLiteral("d.dia"));
    const QString opening = balanceRow(dialect, QStringLiteral("Saldo anterior à quinzena"),
                                       dayBefore, asTimestamp.in(dialect).arg(dayBefore)) +
                            accountsAndDays(dialect, accountFilter);
    const QString movements =
        QStringLiteral("SELECT d.dia \"DIA\", m.data \"DATA\", 'Movimento da conta' "
                       "\"LANCAMENTO\",\n"
                       "       CAST(NULL AS text) \"ORIGEM\", m.codigo_empresa \"EMPRESA\",\n"
                       "       CAST(NULL AS integer) \"EMPRESA_LOCAL\",\n"
                       "       a.numero_conta || ' ' || a.nome_conta \"CONTA\",\n"
                       "       'Histórico ' || h.descricao\n"
                       "       || coalesce(' - ' || m.numero_documento, '') \"DOCUMENTO\",\n"
                       "       CAST(NULL AS text) \"EMPENHO\", CAST(NULL AS text) \"GRUPO\",\n"
                       "       e.descricao \"ESPECIE\",\n"
                       "       CASE e.tipo WHEN 'C' THEN 'Crédito' ELSE 'Débito' END \"TIPO\",\n"
                       "       m.valor \"VALOR\",\n"
                       "       CASE WHEN e.tipo = 'C' THEN m.valor ELSE -m.valor END "
                       "\"VALOR_SINAL\",\n"
                       "       ") +
        index +
        QStringLiteral(" \"INDICE\",\n"
                       "       CASE WHEN e.tipo = 'C' THEN m.valor ELSE -m.valor END * ") +
        index + QStringLiteral(" \"VALOR_CONTADO\"\n") + accountsAndDays(dialect, accountFilter) +
        QStringLiteral("  JOIN kavro_fin.movimento_bancario m\n"
                       "    ON m.sequencial_conta_corrente = a.sequencial_conta_corrente\n"
                       "   AND m.data >= ") +
        start + QStringLiteral("\n   AND m.data < ") +
        dayAfter.in(dialect).arg(QStringLiteral("d.dia")) +
        QStringLiteral("\n"
                       "  JOIN kavro_fin.historico_bancario h\n"
                       "    ON h.codigo_historico_bancario = m.codigo_historico\n"
                       "  JOIN kavro_fin.especie_movimento e\n"
                       "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n");
    return wrap(opening + QStringLiteral("UNION ALL\n") + movements);
}

// The closing line: every account's balance times its index, less the fortnight's movements
// whose own item (the history's, the title's, the cheque's) is a cash-flow item.
QString detalheSaldoFinal(Dialect dialect) {
    const QString balances =
        balanceRow(dialect, QStringLiteral("Saldo da conta"), QStringLiteral("d.dia"),
                   QStringLiteral("CAST(NULL AS timestamp)")) +
        accountsAndDays(dialect, QString());
    const QString cashItem =
        QStringLiteral("   AND x.empenho_caixa IN ") + parts::cashItems() + QStringLiteral("\n");
    return wrap(balances + QStringLiteral("UNION ALL\n") +
                movementRows(dialect, QStringLiteral("Movimento subtraído"),
                             QStringLiteral("-x.valor_sinal"), cashItem) +
                QStringLiteral("UNION ALL\n") +
                carriedRows(dialect, QStringLiteral("Movimento sem empenho subtraído"),
                            QStringLiteral("-mv.valor_sinal"), true, QString()));
}

} // namespace

const data::DialectSql& sqlDetalheMovimentos() {
    static const DialectSql sql = parts::bothDialects(detalheMovimentos);
    return sql;
}

const data::DialectSql& sqlDetalheSaldoBanco() {
    static const DialectSql sql = parts::bothDialects(detalheSaldoBanco);
    return sql;
}

const data::DialectSql& sqlDetalheSaldoFinal() {
    static const DialectSql sql = parts::bothDialects(detalheSaldoFinal);
    return sql;
}

} // namespace cashflow
