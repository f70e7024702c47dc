#pragma once

#include "data/SqlDialect.h"

// The statements of the daily realized cash-flow report, one text per database server.
//
// Parameters:
//   Q_EmpresaLocal  none
//   qryEmpresa      codigo_empresa (text: one line of the company list, as typed)
//   Q_Relatorio     empresa_local, codigo_empresa, especie, data_inicial, data_final, data_base
//   Q_Saldo         data_inicial, data_final, codigo_empresa, quinzena
//   Q_SaldoFinal    empresa_local, especie, data_base, data_inicial, data_final, codigo_empresa,
//                   quinzena
// Dates are bound as dates, codigo_empresa/empresa_local/quinzena as integers, especie as text.
namespace cashflow {

const data::DialectSql& sqlEmpresaLocal();
const data::DialectSql& sqlEmpresa();
const data::DialectSql& sqlRelatorio();
const data::DialectSql& sqlSaldo();
const data::DialectSql& sqlSaldoFinal();

} // namespace cashflow
