#pragma once

#include "data/SqlDialect.h"

// The statements of the daily realized cash-flow report, one text per database server.
//
// Parameters:
//   Q_EmpresaLocal         none
//   qryEmpresa             codigo_empresa (text: one line of the company list, as typed)
//   movement keys          data_inicial, data_final, data_base: MOVIMENTO_INICIAL and
//                          MOVIMENTO_FINAL, the least and greatest key of the period's bank
//                          movements (Null when it has none)
//   Q_Relatorio            empresa_local, codigo_empresa, especie, data_inicial, data_final,
//                          data_base, and movimento_inicial, movimento_final as read above
//   Q_Relatorio by range   the same and quinzena_inicial, quinzena_final: only the rows of those
//                          fortnights, with exactly the figures the whole statement gives them
//   closing movements      as Q_Relatorio: the closing line's movement sums (QUINZENA, DATA_1..15,
//                          TOTAL) of every fortnight that has any, read once per run
//   closing movements by range   the same and quinzena_inicial, quinzena_final: the sums of
//                          those fortnights only, as the whole statement gives them
//   Q_Saldo                data_inicial, data_final, codigo_empresa, quinzena
//   Q_SaldoFinal           data_inicial, data_final, codigo_empresa, quinzena, and the
//                          fortnight's closing movements as read above: movimento_existe (1 when
//                          the fortnight has a row, else 0), movimento_1..movimento_15 and
//                          movimento_total (the values as read, Null where missing)
// Dates are bound as dates, codigo_empresa/empresa_local/quinzena* as integers, especie as text.
namespace cashflow {

const data::DialectSql& sqlEmpresaLocal();
const data::DialectSql& sqlEmpresa();
const data::DialectSql& sqlRelatorio();
const data::DialectSql& sqlRelatorioQuinzenas();
const data::DialectSql& sqlIntervaloMovimentos();
const data::DialectSql& sqlMovimentoQuinzenas();
const data::DialectSql& sqlMovimentoQuinzenasIntervalo();
const data::DialectSql& sqlSaldo();
const data::DialectSql& sqlSaldoFinal();

} // namespace cashflow
