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
//   period's movements     (sqlLimpaMovimentoPeriodo, then sqlMovimentoPeriodo) empresa_local,
//                          codigo_empresa, especie, data_inicial, data_final, data_base,
//                          movimento_inicial, movimento_final as read above: fills the
//                          session's table of the movements grouped by origin, item and day,
//                          which Q_Relatorio and the closing movements read
//   period's movements by range (sqlMovimentoPeriodoQuinzenas) the same and quinzena_inicial,
//                          quinzena_final: those fortnights only, with what their figures need
//   day summary            (sqlResumoDiario) none: RESUMO, 1 when the database keeps the summary
//                          of the movements by day; then sqlAtualizaResumoDiario brings its marked
//                          days up to date, and both fills above read it (MovementSource::
//                          DaySummary) with the same parameters but the movement keys
//   Q_Relatorio            data_inicial, data_final: the report's rows of the table as filled
//                          for the whole period
//   Q_Relatorio by range   the same and quinzena_inicial, quinzena_final: the rows of those
//                          fortnights of the table as filled for that range, with exactly the
//                          figures the whole statement gives them
//   closing movements      data_inicial: the closing line's movement sums (QUINZENA,
//                          DATA_1..15, TOTAL) of every fortnight of the table that has any
//   closing movements by range   the same and quinzena_inicial, quinzena_final: the sums of
//                          those fortnights only, as the whole statement gives them
//   work memory            none: ANTERIOR, the session's setting before the report raised it;
//                          restored by binding it to anterior (PostgreSQL only, empty on SQLite)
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
const data::DialectSql& sqlIntervaloMovimentosQuinzenas();
const data::DialectSql& sqlLimpaMovimentoPeriodo();
// Where a reading of the period's movements takes them from: the movement tables themselves, or
// the database's summary of them by day, which gives the same rows (databases that keep it).
enum class MovementSource { MovementTables, DaySummary };

const data::DialectSql& sqlMovimentoPeriodo(MovementSource source = MovementSource::MovementTables);
const data::DialectSql&
sqlMovimentoPeriodoQuinzenas(MovementSource source = MovementSource::MovementTables);
const data::DialectSql& sqlResumoDiario();
const data::DialectSql& sqlAtualizaResumoDiario();
const data::DialectSql& sqlMovimentoQuinzenas();
const data::DialectSql& sqlMemoriaTrabalho();
const data::DialectSql& sqlRestauraMemoriaTrabalho();
const data::DialectSql& sqlMovimentoQuinzenasIntervalo();
const data::DialectSql& sqlSaldo();
const data::DialectSql& sqlSaldoFinal();

} // namespace cashflow
