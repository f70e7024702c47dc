/*
 * Builds the five counting queries, one for each branch of the report, and keeps them in one list.
 * The two bank-statement branches share a template that is filled with different conditions, while
 * payments, receipts and cheques have statements of their own that start from the settlement
 * table. All of them return the company code first and the row count second, and the caller reads
 * them by position. They need a session that can read kavro.empresas_permitidas, which limits the
 * companies counted.
 */
#include "ReportBranches.h"

namespace kavro::demo {
namespace {

// Keeps a movement that settles a receivable, a payable or a cheque out of the bank-statement
// branches, because the settlement branches count it from their own tables. The text refers to the
// outer movement as m, so it fits only into a query using that alias.
const char* const bankMovementUnused =
    "NOT EXISTS (SELECT 1 FROM kavro_fin.recebimento_titulo r"
    "             WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)"
    " AND NOT EXISTS (SELECT 1 FROM kavro_fin.pagamento_titulo p"
    "                  WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario)"
    " AND NOT EXISTS (SELECT 1 FROM kavro_fin.movimento_cheque_pre r"
    "                  WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)";

// %1 takes the unused-movement test and %2 the condition that tells the two branches apart. The
// history and kind tables are inner joins, so a movement without a match in either is not counted.
const char* const statementBranch =
    "SELECT m.codigo_empresa, count(*) AS linhas"
    "  FROM kavro_fin.movimento_bancario m"
    "  JOIN kavro_fin.historico_bancario h ON h.codigo_historico_bancario = m.codigo_historico"
    "  JOIN kavro_fin.especie_movimento e"
    "    ON e.codigo_especie_movimento = m.codigo_especie_movimento"
    " WHERE m.valor > 0"
    "   AND m.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)"
    "   AND %1 AND %2"
    " GROUP BY m.codigo_empresa";

} // namespace

// The list order is also the order of the printed columns. The first two entries split the
// movements between them: with the three flags at 0 and no counterpart a movement goes to the
// first, while one flag at 1 or a counterpart sends it to the second.
const std::vector<ReportBranch>& reportBranches() {
    // Built on the first call and shared afterwards. In the payments query a title with two cost
    // rows gives two lines per payment, and one without costs gives a single line at factor 1.
    // With real amounts, a net payment of 100 on a title of 400 with a cost of 100 gives 100 *
    // 0.25 = 25.00 and counts; a payment of 0.01 gives 0.0025, rounds to 0 and does not.
    static const std::vector<ReportBranch> list{
        {QStringLiteral("Extrato"),
         QString::fromLatin1(statementBranch)
             .arg(QLatin1String(bankMovementUnused),
                  QLatin1String("h.transferencia = 0 AND h.transferencia_automatica = 0"
                                " AND h.gera_movimento_contrapartida = 0"
                                " AND m.id_movimento_contrapartida IS NULL"))},
        {QStringLiteral("Transferências"),
         QString::fromLatin1(statementBranch)
             .arg(QLatin1String(bankMovementUnused),
                  QLatin1String("(h.transferencia = 1 OR h.transferencia_automatica = 1"
                                " OR h.gera_movimento_contrapartida = 1"
                                " OR m.id_movimento_contrapartida IS NOT NULL)"))},
        {QStringLiteral("Pagamentos"),
         QStringLiteral(
             "SELECT t.codigo_empresa, count(*) AS linhas"
             "  FROM kavro_fin.pagamento_titulo p"
             "  JOIN kavro_fin.movimento_bancario m"
             "    ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario"
             "  JOIN kavro_fin.titulo_pagar t"
             "    ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar"
             "  LEFT JOIN kavro_fin.custo_titulo_pagar c"
             "    ON c.sequencial_titulo_pagar = t.sequencial_titulo_pagar"
             "  JOIN kavro_fin.especie_movimento e"
             "    ON e.codigo_especie_movimento = m.codigo_especie_movimento"
             " WHERE t.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)"
             "   AND round(p.valor_liquido * CASE WHEN c.valor IS NULL THEN 1"
             "             ELSE ((c.valor * 100) / t.valor) / 100 END, 2) > 0"
             " GROUP BY t.codigo_empresa")},
        {QStringLiteral("Recebimentos"),
         QStringLiteral(
             "SELECT t.codigo_empresa, count(*) AS linhas"
             "  FROM kavro_fin.recebimento_titulo r"
             "  JOIN kavro_fin.movimento_bancario m"
             "    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario"
             "  JOIN kavro_fin.titulo_receber t"
             "    ON t.sequencial_titulo_receber = r.sequencial_titulo_receber"
             "  JOIN kavro_fin.especie_movimento e"
             "    ON e.codigo_especie_movimento = m.codigo_especie_movimento"
             " WHERE t.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)"
             "   AND r.valor_liquido > 0"
             " GROUP BY t.codigo_empresa")},
        {QStringLiteral("Cheques"),
         QStringLiteral(
             "SELECT c.codigo_empresa, count(*) AS linhas"
             "  FROM kavro_fin.movimento_cheque_pre r"
             "  JOIN kavro_fin.movimento_bancario m"
             "    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario"
             "  JOIN kavro_fin.cheque_pre c ON c.sequencial_cheque_pre = r.sequencial_cheque_pre"
             "  JOIN kavro_fin.especie_movimento e"
             "    ON e.codigo_especie_movimento = m.codigo_especie_movimento"
             " WHERE c.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)"
             "   AND r.valor_liquido > 0"
             " GROUP BY c.codigo_empresa")},
    };
    return list;
}

} // namespace kavro::demo
