#pragma once

#include "data/SqlDialect.h"

// The statements that list what makes up one figure of the daily realized cash-flow report. They
// apply the report's own filters and signs, take the report's parameters by the same names, and
// give one row per contribution with the same columns, so one grid shows any of them:
//   DIA (the report day the row counts in), DATA (the movement's date and time), LANCAMENTO,
//   ORIGEM, EMPRESA, EMPRESA_LOCAL, CONTA, DOCUMENTO, EMPENHO, GRUPO, ESPECIE, TIPO, VALOR (as
//   stored), VALOR_SINAL (credits positive, every other type negative), INDICE (balances: the
//   account's currency index on the day) and VALOR_CONTADO (what the row adds to the figure).
// The rows' VALOR_CONTADO add up to the figure. Each statement ends with its ORDER BY part,
// introduced by the marker line that a title click replaces.
//
// Parameters (dates as dates, numbers as integers, the rest as text; every statement also takes
// empresas, the codes of selection list 1 as a JSON array, which codigo_empresa 1 filters by):
//   movimentos   empresa_local, codigo_empresa, especie, data_inicial, data_final, data_base,
//                quinzena, coluna (1..15, 0 = every day: the row total), nivel (how many of the
//                keys below apply: 0 none, 1 the type, 2 and the origin, 3 and the
//                classification group, 4 and the classification item), descricao_tipo (""
//                for a group without type), origem, descricao_grupo, codigo_empenho
//   saldoBanco   data_inicial, data_final, codigo_empresa, quinzena, coluna, filtra_conta
//                (1 = only the account numero_conta/nome_conta as the report prints them,
//                0 = every account of the block), numero_conta, nome_conta
//   saldoFinal   empresa_local, codigo_empresa, especie, data_inicial, data_final, data_base,
//                quinzena, coluna
namespace cashflow {

const data::DialectSql& sqlDetalheMovimentos();
const data::DialectSql& sqlDetalheSaldoBanco();
const data::DialectSql& sqlDetalheSaldoFinal();

} // namespace cashflow
