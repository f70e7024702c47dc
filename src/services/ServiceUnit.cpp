/*
 * Turns Latin-1 name literals into the declaration values that service units register: parameters,
 * operations with a signature, and operations known only by name. declareByName builds a whole
 * interface of the last kind, calling the one-argument operation for each name.
 */
#include "ServiceUnit.h"

namespace kavro::services {

soap::InterfaceDeclaration declareByName(const QString& interfaceName,
                                         std::span<const char* const> operationNames) {
    soap::InterfaceDeclaration declaration{interfaceName, {}};
    declaration.operations.reserve(operationNames.size());
    // Input order is kept, and an empty span gives an interface without operations.
    for (const char* name : operationNames)
        declaration.operations.push_back(operation(name));
    return declaration;
}

soap::ParameterDeclaration stringParam(const char* name) {
    return {QString::fromLatin1(name), QStringLiteral("string")};
}

soap::ParameterDeclaration intParam(const char* name) {
    return {QString::fromLatin1(name), QStringLiteral("int")};
}

soap::ParameterDeclaration typedParam(const char* name, const char* typeName) {
    return {QString::fromLatin1(name), QString::fromLatin1(typeName)};
}

soap::OperationDeclaration operation(const char* name,
                                     std::vector<soap::ParameterDeclaration> parameters,
                                     const char* returnTypeName) {
    return {QString::fromLatin1(name),
            soap::Signature{std::move(parameters), QString::fromLatin1(returnTypeName)}};
}

soap::OperationDeclaration operation(const char* name) {
    // nullopt marks an unknown signature, which differs from a known one with no parameters.
    return {QString::fromLatin1(name), std::nullopt};
}

} // namespace kavro::services
