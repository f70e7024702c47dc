/*
 * Registers the ICTe interface from a table of operation names and then the envelope class pair
 * this unit uses. The table carries no parameter lists and goes whole to registerFreightInterface,
 * so adding an operation means adding a row.
 */
#include "WSCTe.h"

#include "DotNetNamespaces.h"
#include "FreightServiceRegistration.h"

namespace kavro::services::WSCTe {

namespace {

// In declaration order.
constexpr const char* operationNames[] = {
    "BuscarAverbacaoCTes",
    "BuscarCTes",
    "BuscarCTesTk",
    "BuscarCTesPorCarga",
    "BuscarCTesPorOcorrencia",
    "BuscarCTesPorBoleto",
    "BuscarCTesPorPeriodo",
    "BuscarCTesPorPeriodoTk",
    "BuscarCTesComplementaresAguardandoIntegracao",
    "ConfirmarIntegracaoCTeComplementar",
    "GerarCCe",
    "EnviarCCe",
    "ConfirmarRecebimentoCancelamentoCTeComplementar",
    "BuscarCTePorProtocolo",
    "InformarPrevisaoPagamentoCTe",
    "ConfirmarPagamentoCTe",
    "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta",
    "BuscarTitulosPorPeriodo",
    "BuscarCTeCanceladoPorProtocolo",
    "ConfirmarConsultaCTeCancelado",
    "BuscarOutrosDocsPorPeriodo",
    "BuscarFaturaCTes",
    "QuitarTituloCTe",
    "BuscarFaturasCTePorProtocolo",
    "BuscarNotaFiscal",
    "BuscarCTesFaturadosPendenteDeIntegracao",
    "ConfirmarIntegracaoCTeFaturado",
    "VerificarSituacaoCTe",
    "EnviarArquivoXMLCTe",
    "AnularCTe",
    "IntegrarDadosCTesAnteriores",
    "IntegrarCTesAnteriores",
    "ReemitirCTesRejeitados",
    "RetornarIntegracaoPagamento",
    "BuscarCTePorChave",
    "EnviarCTeAnterior",
    "EnviarDadosAverbacao",
    "BuscarDadosAverbacao",
    "SalvarDadosDoMercante",
    "IntegrarDadosCTeAnteriores",
    "RealizarAnulacaoGerencial",
    "EnviarCTe"};

} // namespace

void registerUnit(const UnitContext& context) {
    registerFreightInterface(context.invokable, QStringLiteral("ICTe"), operationNames);

    // The complex type comes first in the template arguments; swapping the two fails the
    // static_assert in registerPair. Both classes get the one XML name, without the suffix 2.
    // WSCargas registers a pair under the same name and namespace, so keep the two units in step.
    registerPair<RetornoOfboolean2, RetornoOfboolean>(
        context.remotable, dataContractNamespace(FreightEnvelopeClrNamespace),
        QStringLiteral("RetornoOfboolean"));
}

} // namespace kavro::services::WSCTe
