#include "WSMDFe.h"

#include "DotNetNamespaces.h"
#include "FreightServiceRegistration.h"

namespace kavro::services::WSMDFe {

void registerUnit(const UnitContext& context) {
    registerFreightInterface(context.invokable, QStringLiteral("IMDFe"),
                             {
                                 "BuscarMDFes",
                                 "BuscarMDFesPorCarga",
                                 "BuscarMDFesPorPeriodo",
                                 "BuscarMDFePorProtocolo",
                                 "SolicitarEncerramentoMDFePorChaveCTe",
                                 "EnviarArquivoXMLMDFe",
                                 "ConsultaStatusMDFePorChaveCTe",
                                 "SolicitarEmissaoMDFe",
                                 "BuscarMDFesPorMDFeManual",
                                 "EnviarMDFeAquaviario",
                                 "AtualizarSituacaoMDFeAquaviario",
                             });

    registerPair<RetornoOfboolean2, RetornoOfboolean>(
        context.remotable, dataContractNamespace(FreightEnvelopeClrNamespace),
        QStringLiteral("RetornoOfboolean"));
}

} // namespace kavro::services::WSMDFe
