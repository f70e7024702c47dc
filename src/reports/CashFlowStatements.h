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
//                          of the movements by day; then both fills above read it for its
//                          unmarked days and the movement tables for its marked ones
//                          (MovementSource::DaySummary), with the same parameters but the
//                          movement keys; nothing is summed or written
//   read-only              (sqlSomenteLeitura) none: SOMENTE_LEITURA, 1 when the session may
//                          not write; then no fill runs, and Q_Relatorio and the closing
//                          movements take the fill's parameters (PeriodRows::InStatement)
//   every movement reading also binds empresas: the JSON array of the codes of the company
//                          list (read when codigo_empresa is 1)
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
// Where a reading of the period's movements takes them from: the movement tables themselves, or
// the database's summary of them by day for the days it has not marked, with the movement tables
// for the marked ones, which gives the same rows (databases that keep the summary).
enum class MovementSource { MovementTables, DaySummary };
// Where the report and the closing line read the period's grouped movements: the session's
// temporary table that the fill wrote, or the same rows computed inside each statement, for a
// connection that may not write (see sqlSomenteLeitura); those statements then take the fill's
// parameters as well, and the source they read from.
enum class PeriodRows { SessionTable, InStatement };

const data::DialectSql& sqlRelatorio(PeriodRows rows = PeriodRows::SessionTable,
                                     MovementSource source = MovementSource::MovementTables);
const data::DialectSql&
sqlRelatorioQuinzenas(PeriodRows rows = PeriodRows::SessionTable,
                      MovementSource source = MovementSource::MovementTables);
const data::DialectSql& sqlIntervaloMovimentos();
const data::DialectSql& sqlIntervaloMovimentosQuinzenas();
const data::DialectSql& sqlLimpaMovimentoPeriodo();
const data::DialectSql& sqlMovimentoPeriodo(MovementSource source = MovementSource::MovementTables);
const data::DialectSql&
sqlMovimentoPeriodoQuinzenas(MovementSource source = MovementSource::MovementTables);
const data::DialectSql& sqlResumoDiario();
const data::DialectSql& sqlSomenteLeitura();
const data::DialectSql&
sqlMovimentoQuinzenas(PeriodRows rows = PeriodRows::SessionTable,
                      MovementSource source = MovementSource::MovementTables);
const data::DialectSql& sqlMemoriaTrabalho();
const data::DialectSql& sqlRestauraMemoriaTrabalho();
const data::DialectSql&
sqlMovimentoQuinzenasIntervalo(PeriodRows rows = PeriodRows::SessionTable,
                               MovementSource source = MovementSource::MovementTables);
const data::DialectSql& sqlSaldo();
const data::DialectSql& sqlSaldoFinal();

} // namespace cashflow
