/*
 * Registers an invoice interface made of the application server's common operations plus two of
 * its own, one for a stored document and one for a filtered list. The list's array type and its
 * element class follow in the remotable registry.
 */
#include "WS_MDE.h"

#include "AppServerOperations.h"

namespace kavro::services::WS_MDE {

void registerUnit(const UnitContext& context) {
    const QString name = QStringLiteral("ISDM");
    soap::InterfaceDeclaration declaration{name, appServerOperations()};
    declaration.operations.push_back(
        operation("XmlArmazenado", {stringParam("grupo"), stringParam("chave")}, "byte"));
    declaration.operations.push_back(
        operation("ConsultaNotasDestinadas",
                  {stringParam("grupo"), stringParam("cnpj"), stringParam("datainicial"),
                   stringParam("datafinal"), intParam("limit"), stringParam("customwhere")},
                  "NFeStructArray"));

    context.invokable.registerInterface(std::move(declaration), InterfaceNamespace,
                                        QStringLiteral("utf-8"));
    // The name was kept apart because the declaration has been moved from. XmlArmazenado gets the
    // action urn:U_SDM-ISDM#XmlArmazenado.
    context.invokable.registerDefaultSoapAction(name, InterfaceNamespace +
                                                          QStringLiteral("#%operationName%"));

    context.remotable.registerClass(NFeStruct::staticClassDescriptor(), ContractNamespace);
    context.remotable.registerType(NFeStructArray::staticTypeDescriptor(), ContractNamespace);
}

} // namespace kavro::services::WS_MDE
