/*
 * Builds the pieces of SQL, for SQLite and PostgreSQL, from which whole statements are put
 * together; nothing is run here. A statement names the bank movement m, adds one set of joins and
 * then the conditions, so the table aliases and bound names such as :quinzena must agree between
 * the pieces. Fixed texts are local statics built on first call, so references to them stay valid
 * and another source file may fetch one while its own globals are being set up, as
 * CashFlowStatements.cpp does with periodEnd.
 */
#include "reports/CashFlowStatementParts.h"

namespace cashflow::parts {

using data::DialectSql;

DialectSql bothDialects(const std::function<QString(data::Dialect)>& make) {
    return DialectSql{make(data::Dialect::Sqlite), make(data::Dialect::Postgres)};
}

// An empty text becomes null, then '0', and the code is compared with itself, which holds for
// every row that has one; '12' reaches the ELSE and keeps only code 12. Only the exact text '0'
// means all: '00' is compared as a code.
const DialectSql& speciesFilter() {
    // The text reaches a statement only after the data sets checked it (see
    // CashFlowDataSets::validSpecies), so the cast on PostgreSQL cannot fail.
    static const DialectSql sql{
        QStringLiteral("   AND e.codigo_especie_movimento =\n"
                       "       CASE WHEN coalesce(nullif(:especie, ''), '0') = '0'\n"
                       "            THEN e.codigo_especie_movimento ELSE :especie END\n"),
        QStringLiteral("   AND e.codigo_especie_movimento =\n"
                       "       CASE WHEN coalesce(nullif(:especie::text, ''), '0') = '0'\n"
                       "            THEN e.codigo_especie_movimento\n"
                       "            ELSE CAST(:especie::text AS integer) END\n")};
    return sql;
}

// A :codigo_empresa other than 0 or 1 satisfies neither side of the OR, so no row passes. The last
// condition stands outside the OR, so a code in :empresas that is not among the permitted
// companies is still left out.
QString boundCompanyFilter(data::Dialect dialect, const QString& column) {
    const QString list = dialect == data::Dialect::Sqlite
                             ? QStringLiteral("SELECT value FROM json_each(:empresas)")
                             : QStringLiteral("SELECT CAST(value AS integer)\n"
                                              "                   FROM json_array_elements_text("
                                              "CAST(:empresas::text AS json))");
    return QStringLiteral("   AND ((:codigo_empresa = 1\n"
                          "         AND %1 IN (%2))\n"
                          "        OR :codigo_empresa = 0)\n"
                          "   AND %1 IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)\n")
        .arg(column, list);
}

QString localCompanyFilter(const QString& alias) {
    return QStringLiteral(
               "   AND (:empresa_local = 0 OR %1.codigo_empresa_local = :empresa_local)\n")
        .arg(alias);
}

// A null origin code also falls to the ELSE. `otherwise` goes between SQL quotes as it is, so it
// must not contain an apostrophe.
QString titleOrigin(const QString& otherwise) {
    return QStringLiteral("CASE t.origem WHEN 'B' THEN 'Manual'\n"
                          "                     WHEN 'P' THEN 'Pagamentos'\n"
                          "                     WHEN 'R' THEN 'Recebimentos'\n"
                          "                     WHEN 'O' THEN 'Contrapartida'\n"
                          "                     WHEN 'C' THEN 'Extrato Bancário'\n"
                          "                     ELSE '%1' END")
        .arg(otherwise);
}

// Alias r serves two tables without a clash because each NOT EXISTS has its own scope. The first
// condition carries no AND, so the caller writes WHERE before it.
QString notSettled(const std::function<QString(const QString& alias)>& narrow) {
    const auto none = [&](const QString& table, const QString& alias) {
        const QString extra = narrow ? narrow(alias) : QString();
        return QStringLiteral("NOT EXISTS (SELECT 1 FROM kavro_fin.%1 %2\n"
                              "                    WHERE %2.sequencial_movimento_bancario =\n"
                              "                          m.sequencial_movimento_bancario%3)\n")
            .arg(table, alias,
                 extra.isEmpty() ? QString()
                                 : QStringLiteral("\n                      AND ") + extra);
    };
    return none(QStringLiteral("recebimento_titulo"), QStringLiteral("r")) +
           QStringLiteral("   AND ") +
           none(QStringLiteral("pagamento_titulo"), QStringLiteral("p")) +
           QStringLiteral("   AND ") +
           none(QStringLiteral("movimento_cheque_pre"), QStringLiteral("r"));
}

// Null logic decides the rows with unset flags: with transferencia null, the other flags 0 and no
// counterpart, both sides of the outer OR are null and the row is dropped; with
// transferencia_automatica 1 instead, the second side is true and it is kept.
const QString& bankStatementOrTransfer() {
    static const QString sql =
        QStringLiteral("   AND ((h.transferencia = 0 AND h.transferencia_automatica = 0\n"
                       "         AND h.gera_movimento_contrapartida = 0\n"
                       "         AND m.id_movimento_contrapartida IS NULL)\n"
                       "        OR h.transferencia = 1 OR h.transferencia_automatica = 1\n"
                       "        OR h.gera_movimento_contrapartida = 1\n"
                       "        OR m.id_movimento_contrapartida IS NOT NULL)\n");
    return sql;
}

// A payment of 90.00 on a title of 200.00 with a cost line of 50.00 gives 50 * 100.0 / 200 = 25,
// then 25 / 100 = 0.25, so 22.50. The 100.0 keeps the division from being cut to whole numbers
// where values are stored as integers.
const QString& apportionedPayment() {
    static const QString sql =
        QStringLiteral("round(p.valor_liquido * CASE WHEN c.valor IS NULL THEN 1\n"
                       "                  ELSE ((c.valor * 100.0) / t.valor) / 100 END, 2)");
    return sql;
}

// The LEFT JOIN yields one row per cost line, or a single row with c null when the title has none;
// an inner join there would lose those payments.
const QString& paymentJoins() {
    static const QString sql =
        QStringLiteral("  JOIN kavro_fin.pagamento_titulo p\n"
                       "    ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
                       "  JOIN kavro_fin.titulo_pagar t\n"
                       "    ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar\n"
                       "  LEFT JOIN kavro_fin.custo_titulo_pagar c\n"
                       "    ON c.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"
                       "  JOIN kavro_fin.especie_movimento e\n"
                       "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n");
    return sql;
}

const QString& receiptJoins() {
    static const QString sql =
        QStringLiteral("  JOIN kavro_fin.recebimento_titulo r\n"
                       "    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
                       "  JOIN kavro_fin.titulo_receber t\n"
                       "    ON t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
                       "  JOIN kavro_fin.especie_movimento e\n"
                       "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n");
    return sql;
}

// Here c is the cheque, not a cost line as in paymentJoins, and there is no title t, so company
// and item conditions have to use c.
const QString& chequeJoins() {
    static const QString sql =
        QStringLiteral("  JOIN kavro_fin.movimento_cheque_pre r\n"
                       "    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
                       "  JOIN kavro_fin.cheque_pre c\n"
                       "    ON c.sequencial_cheque_pre = r.sequencial_cheque_pre\n"
                       "  JOIN kavro_fin.especie_movimento e\n"
                       "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n");
    return sql;
}

const QString& cashItems() {
    static const QString sql =
        QStringLiteral("(SELECT codigo_empenho FROM kavro_ger.empenho WHERE fluxo_caixa = 1)");
    return sql;
}

// The coalesce treats a null digit like an empty one; joining a null with || would make the whole
// number null.
QString accountNumber(const QString& alias) {
    return QStringLiteral("%1.numero_conta || CASE WHEN coalesce(%1.digito, '') = '' THEN ''\n"
                          "                        ELSE '-' || %1.digito END")
        .arg(alias);
}

// The %1 is left for the caller to fill with the offset; QString::arg passes over printf's %+d.
// Fortnight 2 with offset 3 gives '+33 days'. The ::int is needed because PostgreSQL adds an
// integer, not an int8, to a date.
const DialectSql& dayOfFortnight() {
    static const DialectSql sql{
        QStringLiteral("date(:data_inicial, printf('%+d days', :quinzena * 15 + %1))"),
        QStringLiteral("(:data_inicial + (:quinzena::int * 15 + %1))")};
    return sql;
}

// Day 14 after the start gives fortnight 0, column 15; day 17 gives 17 / 15 = 1 and 17 % 15 + 1 =
// 3. Division cuts toward zero, so a row from the day before the start would also land in
// fortnight 0: rows must already be limited to the period.
const DialectSql& fortnightAndColumn() {
    static const DialectSql sql{
        QStringLiteral(
            "       CAST(julianday(date(data)) - julianday(:data_inicial) AS INTEGER) / 15 "
            "quinzena,\n"
            "       CASE WHEN time(data) = '00:00:00'\n"
            "            THEN CAST(julianday(data) - julianday(:data_inicial) AS INTEGER) % 15 + "
            "1\n"
            "       END coluna\n"),
        QStringLiteral("       (data::date - :data_inicial) / 15 quinzena,\n"
                       "       CASE WHEN data = data::date\n"
                       "            THEN (data::date - :data_inicial) % 15 + 1\n"
                       "       END coluna\n")};
    return sql;
}

// 'YYYY-MM-DD' and 'YYYY-MM-DD 00:00:00' both sort before the SQLite bound
// 'YYYY-MM-DD 00:00:00.001', a later hour sorts after it, so no function runs per row.
// PostgreSQL keeps two conditions: least() would pass over a missing base date.
const DialectSql& periodEnd() {
    // SQLite's two-argument min() is null when either date is null, and then no movement passes.
    // The PostgreSQL piece brings a second condition with it, so it must end a comparison and
    // cannot be wrapped in a function call.
    static const DialectSql sql{QStringLiteral("min(:data_final, :data_base) || ' 00:00:00.001'"),
                                QStringLiteral(":data_final\n   AND m.data <= :data_base")};
    return sql;
}

const DialectSql& periodFilter() {
    static const DialectSql sql{QStringLiteral("   AND m.data >= :data_inicial\n"
                                               "   AND m.data < ") +
                                    periodEnd().sqlite + QStringLiteral("\n"),
                                QStringLiteral("   AND m.data >= :data_inicial\n"
                                               "   AND m.data <= ") +
                                    periodEnd().postgres + QStringLiteral("\n")};
    return sql;
}

// A period of 31 days has a difference of 30, and 30 / 15 = 2, so fortnights 0 to 2 pass, the last
// with a single day.
const DialectSql& fortnightInPeriod() {
    static const DialectSql sql{
        QStringLiteral(
            "   AND :quinzena BETWEEN 0\n"
            "       AND CAST(julianday(:data_final) - julianday(:data_inicial) AS INTEGER) / 15\n"),
        QStringLiteral("   AND :quinzena BETWEEN 0 AND (:data_final - :data_inicial) / 15\n")};
    return sql;
}

// The report joins on codigo_empenho with an inner join, so an item missing here drops its
// movements, and a code listed twice would count them twice, as UNION ALL removes no duplicates.
// Adding 9000000 to both codes keeps them paired: item 12 of group 3 also appears as 9000012 of
// group 9000003.
const QString& itemList() {
    static const QString sql = QStringLiteral(
        "SELECT codigo_grupo_empenho, codigo_empenho, descricao, tipo_financeiro\n"
        "  FROM kavro_ger.empenho WHERE fluxo_caixa = 1\n"
        "UNION ALL SELECT 1000001, 1000001, 'EMPENHO NÃO INFORMADO!', 1\n"
        "UNION ALL SELECT 5000000, 5000000, 'CHEQUES PRE-DATADOS A PAGAR', 1\n"
        "UNION ALL SELECT 6000000, 6000000, 'CHEQUES PRE-DATADOS A RECEBER', 1\n"
        "UNION ALL\n"
        "SELECT codigo_grupo_empenho + 9000000, codigo_empenho + 9000000, descricao,\n"
        "       tipo_financeiro\n"
        "  FROM kavro_ger.empenho WHERE fluxo_caixa = 1\n");
    return sql;
}

const QString& groupList() {
    static const QString sql = QStringLiteral(
        "SELECT codigo_grupo_empenho, descricao,\n"
        "       CASE tipo WHEN 'R' THEN 1 WHEN 'D' THEN 2 WHEN 'I' THEN 3 END ordem,\n"
        "       CASE tipo WHEN 'R' THEN 'Entradas' WHEN 'D' THEN 'Saídas'\n"
        "                 WHEN 'I' THEN 'Não Operacionais' END descricao_tipo\n"
        "  FROM kavro_ger.grupo_empenho\n"
        "UNION ALL SELECT 1000001, 'EMPENHO NÃO INFORMADO!', 2, 'Saídas'\n"
        "UNION ALL SELECT 5000000, 'CHEQUES PRE-DATADOS PAGOS', 2, 'Saídas'\n"
        "UNION ALL SELECT 6000000, 'CHEQUES PRE-DATADOS PAGOS', 1, 'Entradas'\n"
        "UNION ALL\n"
        "SELECT codigo_grupo_empenho + 9000000, descricao, 4, 'Previsões'\n"
        "  FROM kavro_ger.grupo_empenho\n");
    return sql;
}

} // namespace cashflow::parts
