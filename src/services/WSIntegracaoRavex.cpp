/*
 * Registers one web service as three client interfaces: a SOAP binding and two plain HTTP
 * bindings. The operations are declared by name alone from two tables, the smaller of which is
 * shared by both HTTP bindings and repeats names of the larger. registerUnit takes the address
 * from the context's settings and puts all three declarations into the context's invokable
 * registry. The default action and the document/literal style are set for the SOAP binding only.
 */
#include "WSIntegracaoRavex.h"

namespace kavro::services::WSIntegracaoRavex {

namespace {

// In declaration order.
constexpr const char* soapOperations[] = {"sgrImportarProgramacao",
                                          "sgrAdicionarProgramacao",
                                          "sgrCancelaProgramacao",
                                          "sgrEditarProgramacao",
                                          "sgrRetornaReservasCliente",
                                          "Autenticar",
                                          "ImportarViagem",
                                          "ImportarVendedor",
                                          "ImportarGerente",
                                          "ImportarSupervisor",
                                          "ImportarPromotor",
                                          "ImportarMotorista",
                                          "GravarLog",
                                          "ImportarCliente",
                                          "ImportarTransportadora",
                                          "ImportarProduto",
                                          "RetornarViagemDevolucao",
                                          "CancelarViagem",
                                          "ConsultaIndicadores",
                                          "ImportarRoteiroViagem",
                                          "RetornarAnomalias",
                                          "RetornarNFsEntregues",
                                          "RetornarStatusVeiculo",
                                          "ConsultarPlacaDisponivel",
                                          "ImportarViagemFaturada",
                                          "ImportarViagemPlanejada",
                                          "CancelarViagemPlanejada"};

// The HTTP bindings offer eleven of them, every parameter a string.
constexpr const char* httpOperations[] = {"sgrCancelaProgramacao",
                                          "sgrRetornaReservasCliente",
                                          "Autenticar",
                                          "GravarLog",
                                          "RetornarViagemDevolucao",
                                          "CancelarViagem",
                                          "RetornarAnomalias",
                                          "RetornarNFsEntregues",
                                          "RetornarStatusVeiculo",
                                          "ConsultarPlacaDisponivel",
                                          "CancelarViagemPlanejada"};

} // namespace

// The services' data contracts and every operation's parameters beyond the leading Login and
// Senha come from the service's schema, which is not part of this build.
void registerUnit(const UnitContext& context) {
    soap::InvokableRegistry& registry = context.invokable;
    // The configured address doubles as the namespace: it goes into the argument where the other
    // units pass their urn, for all three interfaces.
    const QString address = context.settings.ravexAddress();
    const QString utf8 = QStringLiteral("utf-8");

    // This one string keys the registration, the default action and the invoke style. The last two
    // attach to the interface through the name, so the three calls have to keep using the same
    // spelling.
    const QString soapBinding = QStringLiteral("SiviraFullWebServiceSoap");
    registry.registerInterface(declareByName(soapBinding, soapOperations), address, utf8);
    // The action is a template in which the placeholder stands for the called operation: with
    // address A, a call of Autenticar gets the action A/Autenticar. The slash is added here, so
    // the setting is expected to end without one.
    registry.registerDefaultSoapAction(soapBinding, address + QStringLiteral("/%operationName%"));
    registry.registerInvokeOptions(soapBinding, soap::InvokeStyle::DocumentLiteral);

    // GET and POST differ in their interface name alone; operations, namespace and encoding are
    // the same for both.
    for (const char* binding : {"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"}) {
        registry.registerInterface(declareByName(QString::fromLatin1(binding), httpOperations),
                                   address, utf8);
    }
}

} // namespace kavro::services::WSIntegracaoRavex
