/*
 * Registers the ICargas interface and the data types this unit declares for it. The interface side
 * is a table of operation names without parameters, passed whole to registerFreightInterface. The
 * type side goes to the remotable registry with parts before the classes that hold them, ending
 * with FreteValor. Most of these types are filed under an XML namespace derived from the CLR
 * namespace of their contract; the integer array uses the .NET serialization namespace instead.
 */
#include "WSCargas.h"

#include "DotNetNamespaces.h"
#include "FreightServiceRegistration.h"

namespace kavro::services::WSCargas {

namespace {

// In declaration order.
constexpr const char* operationNames[] = {"GerarEncaixeRetira",
                                          "AtualizarPLPeObejtoPostalCorreios",
                                          "RecebimentoBooking",
                                          "SolicitarPreCalculoCarga",
                                          "InformarRotaCarga",
                                          "IntegrarValePedagioCarga",
                                          "InformarDadosTransporteCarga",
                                          "InformarEmbarqueContainer",
                                          "GerarCarregamento",
                                          "AjustarDatasPedido",
                                          "CallbackIntegracaoBooking",
                                          "SalvarDocumentoTransporte",
                                          "AdicionarCargaCompleta",
                                          "EnviarCancelamentoCarga",
                                          "EnviarCargaDocumentos",
                                          "ConfirmarFrete",
                                          "InformarSeparacaoMercadoria",
                                          "SalvarNavioViagemDirecao",
                                          "AlterarQuantidadeContainerBooking",
                                          "BuscarCargasPorTransportador",
                                          "BuscarCargasPorTransportadorV2",
                                          "ConfirmarIntegracaoCargaTransportador",
                                          "EncerrarCarga",
                                          "BuscaTiposDeOperacao",
                                          "BuscarModelosVeiculares",
                                          "BuscarTiposDeCargaEmbarcador",
                                          "ConsultarCargaAtivaPorNumero",
                                          "AtualizarPedido",
                                          "AdicionarCarga",
                                          "AdicionarAgrupamentoDeCargas",
                                          "AgruparCargas",
                                          "AtualizarCarga",
                                          "AtualizarValorFrete",
                                          "AtualizarStatusPreCarga",
                                          "AtualizarRolagemCarga",
                                          "BuscarCarga",
                                          "BuscarCargasAgrupadasAguardandoIntegracao",
                                          "ConfirmarIntegracaoCargasAgrupadas",
                                          "BuscarSituacaoCarga",
                                          "BuscarDocumentacao",
                                          "BuscarDocumentacoesPendentesIntegracao",
                                          "BuscarCargasPendentesIntegracao",
                                          "BuscarCargasRedespachoPendenteIntegracao",
                                          "AdicionarPedido",
                                          "TransferirPedidoEntreCargas",
                                          "RemoverPedido",
                                          "ConfirmarIntegracaoCarga",
                                          "FecharCarga",
                                          "AverbarCarga",
                                          "BloquearCancelamentoCarga",
                                          "InformarSinitroAvariaCarga",
                                          "BuscarCargasAguardandoConfirmacaoCancelamento",
                                          "ConfirmarRecebimentoCancelamentoCarga",
                                          "SolicitarCancelamentoDaCarga",
                                          "SolicitarCancelamentoDosDocumentosDaCarga",
                                          "SolicitarCancelamentoDoPedido",
                                          "ConsultarDetalhesCancelamentoDaCarga",
                                          "ConsultarDetalhesCancelamentoDocumentosDaCarga",
                                          "ConsultarRateioFreteProdutos",
                                          "BuscarCargaPorCodigosIntegracao",
                                          "BuscarResumoCargaPorCodigosIntegracao",
                                          "BuscarCarregamentoEmMontagemPendenteIntegracao",
                                          "BuscarCarregamentosPendentesIntegracao",
                                          "BuscarPreCarga",
                                          "ConfirmarIntegracaoCarregamento",
                                          "ConfirmarIntegracaoCarregamentoEmMontagem",
                                          "VincularCargas",
                                          "BloquearCargaFilaCarregamento",
                                          "LiberarCargaFilaCarregamento",
                                          "LiberarEmissaoSemNFe",
                                          "SolicitarEnvioEmailDocumentosDaCarga",
                                          "ConfirmarImpressaoCarga",
                                          "ConfirmarIntegracaoCargaComCanhotosDigitalizados",
                                          "AlterarNumeroCarga",
                                          "RemoverOutrosNumerosCarga",
                                          "ConsultarCargaPedido",
                                          "InformarInicioViagemCarga",
                                          "BuscarCargasCanceladasPorTransportador",
                                          "ConfirmarIntegracaoCancelamentoTransportador",
                                          "BuscarDiarioBordo",
                                          "AlterarPedido",
                                          "AtualizarModeloVeicularCarga",
                                          "BuscarReciboValePedagio",
                                          "BuscarListaReciboValePedagio",
                                          "BuscarDocumentoCIOT",
                                          "ConsultarAlteracoesPedidosFinalizadas",
                                          "BuscarCargasComCanhotosDigitalizados",
                                          "CriarFaixaTemperatura",
                                          "AtualizarFaixaTemperatura",
                                          "BuscarEDINotfisCargas",
                                          "BuscarAgrupamentoCarga",
                                          "ConfirmarConsultaAlteracoesPedidosFinalizadas",
                                          "BuscarCargaPedidoDestinado",
                                          "BuscarDetalhesValePedagio",
                                          "ConfirmarIntegracaoCargaPedidoDestinado",
                                          "DisponibilizarCargaPedidosDestinadoParaSeparacao",
                                          "BuscarCargaPorTransportador",
                                          "SalvarProduto",
                                          "IniciarViagem",
                                          "FinalizarViagem",
                                          "AtualizarPrevisaoEntrega"};

} // namespace

// Reads nothing from context.settings: the names and namespaces here are constants. The interface
// is registered first, the types after it.
void registerUnit(const UnitContext& context) {
    // Only names are passed, so this unit supplies no signature for the operations, and nothing
    // here ties the types registered below to a particular operation.
    registerFreightInterface(context.invokable, QStringLiteral("ICargas"), operationNames);

    soap::RemotableRegistry& classes = context.remotable;
    // Computed once because five registrations below share it: ComponenteAdicional, ICMS, ISS, the
    // component array and FreteValor. Changing the constant behind it moves all five together.
    const QString frete = dataContractNamespace(FreteClrNamespace);
    // An enumeration has no pair of complex-type and element classes, so it goes through
    // registerType with a descriptor made from the C++ enum. No XML name is passed, unlike with
    // registerPair, and the namespace is that of the enumerations, not frete.
    classes.registerType(soap::enumerationDescriptor<TipoTomador>(),
                         dataContractNamespace(EnumeradoresClrNamespace));
    // Expands to two registerClass calls, RetornoOfboolean2 and then RetornoOfboolean, with the
    // same namespace and XML name. WSCTe makes the same registration from its own C++ namespace,
    // so a change of name or namespace has to be made in both units.
    registerPair<RetornoOfboolean2, RetornoOfboolean>(
        classes, dataContractNamespace(FreightEnvelopeClrNamespace),
        QStringLiteral("RetornoOfboolean"));
    // The .NET data contract serializer puts collections of primitive types in its own arrays
    // namespace, not in that of the contract using them, so the Paginacao namespace would be wrong
    // here. The array precedes PaginacaoOfint, whose Itens property has this type.
    classes.registerType(ArrayOfint::staticTypeDescriptor(), DotNetSerializationArraysNamespace);
    // The page class has a CLR namespace of its own, so frete cannot be reused. Its properties
    // Itens and NumeroTotalDeRegistro are declared on PaginacaoOfint2, and PaginacaoOfint inherits
    // them.
    registerPair<PaginacaoOfint2, PaginacaoOfint>(
        classes, dataContractNamespace(PaginacaoClrNamespace), QStringLiteral("PaginacaoOfint"));
    // The XML name is given explicitly because the two C++ class names differ and must share one.
    // The array below has ComponenteAdicional2 as its element type, so dropping this pair would
    // leave that element unregistered.
    registerPair<ComponenteAdicional2, ComponenteAdicional>(classes, frete,
                                                            QStringLiteral("ComponenteAdicional"));
    // ICMS and ISS stay separate pairs although neither declares a property: FreteValor uses each
    // as the type of a different property, and each needs its own XML type name.
    registerPair<ICMS2, ICMS>(classes, frete, QStringLiteral("ICMS"));
    registerPair<ISS2, ISS>(classes, frete, QStringLiteral("ISS"));
    // Unlike ArrayOfint, this array holds a contract class, and .NET places such a collection in a
    // namespace taken from the element's contract, hence frete.
    classes.registerType(ArrayOfComponenteAdicional::staticTypeDescriptor(), frete);
    // Comes last because it is the container: its properties use the component array, ICMS2 and
    // ISS2, all registered above. A new member type belongs above this line too.
    registerPair<FreteValor2, FreteValor>(classes, frete, QStringLiteral("FreteValor"));
}

} // namespace kavro::services::WSCargas
