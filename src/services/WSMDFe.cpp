/*
 * Declares the operations of a freight service by name and registers the boolean result envelope
 * that goes with them. The interface goes into the invokable registry through the helper shared
 * with the other freight unit, the envelope into the remotable registry.
 */
#include "WSMDFe.h"

#include "DotNetNamespaces.h"
#include "FreightServiceRegistration.h"

namespace kavro::services::WSMDFe {

namespace {

// In declaration order.
constexpr const char* operationNames[] = {"BuscarMDFes",
                                          "BuscarMDFesPorCarga",
                                          "BuscarMDFesPorPeriodo",
                                          "BuscarMDFePorProtocolo",
                                          "SolicitarEncerramentoMDFePorChaveCTe",
                                          "EnviarArquivoXMLMDFe",
                                          "ConsultaStatusMDFePorChaveCTe",
                                          "SolicitarEmissaoMDFe",
                                          "BuscarMDFesPorMDFeManual",
                                          "EnviarMDFeAquaviario",
                                          "AtualizarSituacaoMDFeAquaviario"};

} // namespace

void registerUnit(const UnitContext& context) {
    registerFreightInterface(context.invokable, QStringLiteral("IMDFe"), operationNames);

    // Both envelope classes are registered in one call under the single schema name
    // RetornoOfboolean, so that name has to stay as the service spells it, whatever the C++
    // classes are called.
    registerPair<RetornoOfboolean2, RetornoOfboolean>(
        context.remotable, dataContractNamespace(FreightEnvelopeClrNamespace),
        QStringLiteral("RetornoOfboolean"));
}

} // namespace kavro::services::WSMDFe
