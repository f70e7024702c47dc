/*
 * Registers a postal-code interface that extends the operations common to the application server's
 * services with two lookups, by code and by address. Both return the same array type, which is
 * registered together with its element class.
 */
#include "WS_CEP.h"

#include "AppServerOperations.h"

namespace kavro::services::WS_CEP {

void registerUnit(const UnitContext& context) {
    const QString name = QStringLiteral("ISDMCep");
    soap::InterfaceDeclaration declaration{name, appServerOperations()};
    declaration.operations.push_back(operation(
        "ConsultaCep", {stringParam("pHashAut"), stringParam("cep"), stringParam("pInfo")},
        "CepStructArray"));
    declaration.operations.push_back(operation(
        "ConsultaEndereco",
        {stringParam("pHashAut"), stringParam("endereco"), stringParam("bairro"),
         stringParam("nome_munic"), stringParam("uf"), intParam("limit"), stringParam("pInfo")},
        "CepStructArray"));

    context.invokable.registerInterface(std::move(declaration), InterfaceNamespace,
                                        QStringLiteral("utf-8"));
    // The declaration has been moved away by now, so the separate name is used. ConsultaCep gets
    // the action urn:U_SDM-ISDMCep#ConsultaCep.
    context.invokable.registerDefaultSoapAction(name, InterfaceNamespace +
                                                          QStringLiteral("#%operationName%"));

    context.remotable.registerClass(CepStruct::staticClassDescriptor(), ContractNamespace);
    context.remotable.registerType(CepStructArray::staticTypeDescriptor(), ContractNamespace);
}

} // namespace kavro::services::WS_CEP
