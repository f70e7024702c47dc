/*
 * Gives each table of the demo data a function returning a constant reference to its TableDef.
 * Callers hand that reference to RowSink::insert with one value per column, in the definition's
 * order, so reordering columns means reordering the values too.
 */
#pragma once

#include "RowSink.h"

namespace kavro::demo::tables {

// The tables the demo data fills, with the columns it writes.
const TableDef& empresa();
const TableDef& usuarioEmpresa();
const TableDef& grupoEmpenho();
const TableDef& empenho();
const TableDef& banco();
const TableDef& agencia();
const TableDef& indice();
const TableDef& cotacaoIndice();
const TableDef& contaCorrente();
const TableDef& especieMovimento();
const TableDef& especieTitulo();
const TableDef& historicoBancario();
const TableDef& movimentoBancario();
const TableDef& tituloPagar();
const TableDef& custoTituloPagar();
const TableDef& pagamentoTitulo();
const TableDef& tituloReceber();
const TableDef& recebimentoTitulo();
const TableDef& chequePre();
const TableDef& movimentoChequePre();
const TableDef& inconsistenciaPendente();

} // namespace kavro::demo::tables
