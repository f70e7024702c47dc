/*
 * Registers a freight service in two steps: its operations, declared by name from one table, and
 * its boolean result envelope. The first step fills the invokable registry, the second the
 * remotable one, and both go through helpers shared with the cargo-manifest unit.
 */
#include "WSNFe.h"

#include "DotNetNamespaces.h"
#include "FreightServiceRegistration.h"

namespace kavro::services::WSNFe {

namespace {

// In declaration order.
constexpr const char* operationNames[] = {
    "BuscarNotasFiscaisVinculadas",
    "EnviarStreamImagemCanhoto",
    "EnviarImagemCanhotoLeituraOCR",
    "EnviarImagemCanhoto",
    "BuscarCargasAguardandoNotasFiscais",
    "ConfirmarRecebimentoCargaAguardandoNotasFiscais",
    "EnviarArquivoXMLNFe",
    "IntegrarNotasFiscais",
    "IntegrarNotasFiscaisComAverbacaoeValePedagio",
    "IntegrarNotaFiscal",
    "InformarCancelamentoNotaFiscal",
    "IntegrarNotaFiscalPorPedido",
    "SolicitarNotasFiscais",
    "BuscarCanhotosAvulsos",
    "BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario",
    "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario",
    "ExcluirNotaFiscalPorChave",
    "ExcluirNotaFiscal",
    "RemoverNotaFiscal",
    "InformarNotasFiscaisPorNumeroControle",
    "InformarDadosContabeisNotaFiscal",
    "IntegrarDadosNotasFiscais",
    "EnviarStreamImagemOcorrencia",
    "EnviarDigitalizacaoCanhoto",
    "EnviarImagemOcorrencia",
    "BuscarCanhotosNotasFiscaisDigitalizados",
    "ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais",
    "BuscarCanhoto",
    "BuscarCanhotoPorChaveNFe",
    "SolicitarCancelamentoDoPedido",
    "EnvioNFeColeta",
    "BuscarNotasPorNumeroCarga",
    "EnviarXMLNotaFiscal",
    "VincularNotaFiscal"};

} // namespace

void registerUnit(const UnitContext& context) {
    // The table's strings are the names the service knows, so irregular spellings such as the
    // small e in ComAverbacaoeValePedagio must be kept.
    registerFreightInterface(context.invokable, QStringLiteral("INFe"), operationNames);

    // The envelope pair is named without a qualifier and so means the classes of this unit's own
    // namespace, although the schema name and the data contract namespace equal those of the
    // cargo-manifest unit.
    registerPair<RetornoOfboolean2, RetornoOfboolean>(
        context.remotable, dataContractNamespace(FreightEnvelopeClrNamespace),
        QStringLiteral("RetornoOfboolean"));
}

} // namespace kavro::services::WSNFe
