/*
 * Registers one SOAP interface whose operations, apart from averbaATM, share a fixed
 * three-parameter prefix, then its action pattern under the same interface name. No classes are
 * registered, since each declared parameter and result is a string.
 */
#include "U_AverbacaoSeguroATM.h"

namespace kavro::services::U_AverbacaoSeguroATM {

namespace {

// Every operation starts with the service account and the ATM code.
soap::OperationDeclaration atmOperation(const char* name,
                                        std::initializer_list<const char*> extra) {
    std::vector<soap::ParameterDeclaration> parameters{stringParam("usuario"), stringParam("senha"),
                                                       stringParam("codatm")};
    // Extra parameters follow the prefix in the order given: averbaCTe gets usuario, senha,
    // codatm, xmlCTe, while listaErros passes an empty list and keeps just the first three.
    for (const char* parameter : extra)
        parameters.push_back(stringParam(parameter));
    return operation(name, std::move(parameters), "string");
}

} // namespace

void registerUnit(const UnitContext& context) {
    const QString name = QStringLiteral("ATMWebSvrPortType");
    const QString nameSpace = QStringLiteral("urn:ATMWebSvr");
    // averbaATM's 46 transport fields are named only in the service's schema.
    context.invokable.registerInterface(
        {name,
         {atmOperation("averbaCTe", {"xmlCTe"}), atmOperation("averbaCTe20", {"xmlCTe"}),
          atmOperation("averbaNFe", {"xmlNFe"}), atmOperation("averbaNFe20", {"xmlNFe"}),
          operation("averbaATM"), atmOperation("listaErros", {}),
          atmOperation("AddBackMail", {"aplicacao", "assunto", "remetentes", "destinatarios",
                                       "corpo", "chave", "chaveresp"})}},
        nameSpace, QStringLiteral("ISO-8859-1"));
    // The registered pattern is the namespace, a # and the literal placeholder; nothing in this
    // function expands it.
    context.invokable.registerDefaultSoapAction(name,
                                                nameSpace + QStringLiteral("#%operationName%"));
}

} // namespace kavro::services::U_AverbacaoSeguroATM
