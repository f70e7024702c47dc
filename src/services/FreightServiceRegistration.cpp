/*
 * Registers a freight interface from its name and operation names alone: first the interface, then
 * the settings keyed by its name, then each operation's result.
 */
#include "FreightServiceRegistration.h"

#include "DotNetNamespaces.h"

namespace kavro::services {

QString freightResultName(const QString& operation) {
    return operation + QStringLiteral("Result");
}

void registerFreightInterface(soap::InvokableRegistry& registry, const QString& interfaceName,
                              std::span<const char* const> operationNames) {
    soap::InterfaceDeclaration declaration = declareByName(interfaceName, operationNames);
    registry.registerInterface(declaration, DotNetDefaultServiceNamespace, QStringLiteral("utf-8"));
    registry.registerDefaultSoapAction(interfaceName, DotNetDefaultServiceNamespace +
                                                          interfaceName +
                                                          QStringLiteral("/%operationName%"));
    registry.registerInvokeOptions(interfaceName, soap::InvokeStyle::DocumentLiteral);

    // The envelope's members belong to the data-contract namespace, not to the service's own. The
    // options are the same for every operation, so they are built once.
    const soap::ElementOptions resultOptions{dataContractNamespace(FreightEnvelopeClrNamespace),
                                             {}};
    for (const soap::OperationDeclaration& op : declaration.operations) {
        // The return value and the result parameter are registered under this one string, so both
        // calls below have to use it unchanged.
        const QString resultName = freightResultName(op.name);
        registry.registerMethodInfo(interfaceName, op.name, {}, resultName,
                                    soap::Optional | soap::Nillable);
        registry.registerParamInfo(interfaceName, op.name, resultName, {}, resultOptions,
                                   soap::Nillable);
    }
}

} // namespace kavro::services
