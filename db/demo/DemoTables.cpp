/*
 * Holds the table names and column lists of the demo database, one accessor function per table,
 * spread over the schemas kavro_fis, kavro_ger and kavro_fin. Each accessor parses its
 * comma-separated text the first time it is called and hands out the same definition from then on.
 * Tables refer to one another through repeated column names: pagamento_titulo, for example,
 * carries both sequencial_titulo_pagar and sequencial_movimento_bancario, so renaming a key column
 * means changing each list that repeats it.
 */
#include "DemoTables.h"

namespace kavro::demo::tables {
namespace {

// Splits the column text at commas and keeps the written order. Nothing is trimmed, so a space
// after a comma would become part of the next column name, while a doubled or trailing comma is
// dropped without an error.
TableDef def(const char* name, const char* columns) {
    return {QString::fromLatin1(name),
            QString::fromLatin1(columns).split(QLatin1Char(','), Qt::SkipEmptyParts)};
}

} // namespace

// Expands to a whole function, which is why the uses below take no semicolon. The local static is
// built on the first call, safely even if several threads arrive together, and the returned
// reference stays valid until static objects are destroyed at program exit.
#define KAVRO_TABLE(function, name, columns)                                                       \
    const TableDef& function() {                                                                   \
        static const TableDef table = def(name, columns);                                          \
        return table;                                                                              \
    }

// Adjacent literals are joined before the split, so each continued line must end with a comma
// inside its quotes; without the one after codigo_empresa_matriz, the last two names would merge
// into codigo_empresa_matrizlogotipo and leave seven columns instead of eight.
KAVRO_TABLE(empresa, "kavro_fis.empresa",
            "codigo_empresa,razao_social,nome_fantasia,cnpj,cidade,uf,codigo_empresa_matriz,"
            "logotipo")
KAVRO_TABLE(usuarioEmpresa, "kavro_ger.usuario_empresa", "usuario,codigo_empresa")
KAVRO_TABLE(grupoEmpenho, "kavro_ger.grupo_empenho", "codigo_grupo_empenho,descricao,tipo")
KAVRO_TABLE(empenho, "kavro_ger.empenho",
            "codigo_empenho,codigo_grupo_empenho,descricao,tipo_financeiro,fluxo_caixa")
KAVRO_TABLE(banco, "kavro_fin.banco", "codigo_banco,nome_banco")
KAVRO_TABLE(agencia, "kavro_fin.agencia",
            "sequencial_agencia,codigo_banco,codigo_agencia,digito,nome_agencia,cidade,uf")
KAVRO_TABLE(indice, "kavro_fin.indice", "codigo_indice,descricao,sigla")
KAVRO_TABLE(cotacaoIndice, "kavro_fin.cotacao_indice", "codigo_indice,data,valor")
KAVRO_TABLE(contaCorrente, "kavro_fin.conta_corrente",
            "sequencial_conta_corrente,codigo_empresa,sequencial_agencia,numero_conta,digito,"
            "nome_conta,codigo_indice,incide_fluxo,ativa,saldo_inicial")
KAVRO_TABLE(especieMovimento, "kavro_fin.especie_movimento",
            "codigo_especie_movimento,descricao,tipo")
KAVRO_TABLE(especieTitulo, "kavro_fin.especie_titulo", "codigo_especie,descricao")
KAVRO_TABLE(historicoBancario, "kavro_fin.historico_bancario",
            "codigo_historico_bancario,descricao,codigo_empenho,transferencia,"
            "transferencia_automatica,gera_movimento_contrapartida")
KAVRO_TABLE(movimentoBancario, "kavro_fin.movimento_bancario",
            "sequencial_movimento_bancario,codigo_empresa,sequencial_conta_corrente,data,"
            "codigo_historico,codigo_especie_movimento,codigo_empenho,valor,numero_documento,"
            "complemento,id_movimento_contrapartida")
KAVRO_TABLE(tituloPagar, "kavro_fin.titulo_pagar",
            "sequencial_titulo_pagar,codigo_empresa,codigo_empresa_local,codigo_especie,"
            "numero_documento,nome_fornecedor,data_emissao,data_vencimento,valor,codigo_empenho,"
            "origem")
KAVRO_TABLE(custoTituloPagar, "kavro_fin.custo_titulo_pagar",
            "sequencial_custo_titulo_pagar,sequencial_titulo_pagar,codigo_empenho,valor")
KAVRO_TABLE(pagamentoTitulo, "kavro_fin.pagamento_titulo",
            "sequencial_pagamento_titulo,sequencial_titulo_pagar,sequencial_movimento_bancario,"
            "data_pagamento,valor_pago,valor_juros,valor_desconto,valor_liquido")
KAVRO_TABLE(tituloReceber, "kavro_fin.titulo_receber",
            "sequencial_titulo_receber,codigo_empresa,codigo_empresa_local,codigo_especie,"
            "numero_documento,nome_cliente,data_emissao,data_vencimento,valor,codigo_empenho,"
            "origem")
KAVRO_TABLE(recebimentoTitulo, "kavro_fin.recebimento_titulo",
            "sequencial_recebimento_titulo,sequencial_titulo_receber,"
            "sequencial_movimento_bancario,data_recebimento,valor_recebido,valor_juros,"
            "valor_desconto,valor_liquido")
KAVRO_TABLE(chequePre, "kavro_fin.cheque_pre",
            "sequencial_cheque_pre,codigo_empresa,codigo_empresa_local,codigo_empenho,"
            "numero_cheque,codigo_banco,codigo_agencia,numero_conta,nome_emitente,data_emissao,"
            "data_vencimento,valor,situacao")
KAVRO_TABLE(movimentoChequePre, "kavro_fin.movimento_cheque_pre",
            "sequencial_movimento_cheque_pre,sequencial_cheque_pre,sequencial_movimento_bancario,"
            "data_movimento,tipo_movimento,valor_liquido")
KAVRO_TABLE(inconsistenciaPendente, "kavro_fis.inconsistencia_pendente",
            "codigo_empresa,data,chave,especie,documento,descricao_erro")

#undef KAVRO_TABLE

} // namespace kavro::demo::tables
