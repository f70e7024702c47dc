/*
 * Declares the invoice-data interface with its two operations and registers it together with the
 * string aliases that stand for their results.
 */
#include "InvoiceCareServices1.h"

#include "DotNetNamespaces.h"

namespace kavro::services::InvoiceCareServices1 {

// Built on the first call and kept until the process ends, so callers share one descriptor. The
// registration records hold its address and dereference it on unloading.
const soap::TypeDescriptor& ObterDadosNFeResult() {
    static const soap::TypeDescriptor descriptor = soap::TypeDescriptor::alias(
        QStringLiteral("ObterDadosNFeResult"), QStringLiteral("string"));
    return descriptor;
}

const soap::TypeDescriptor& ObterListagemNFeResult() {
    static const soap::TypeDescriptor descriptor = soap::TypeDescriptor::alias(
        QStringLiteral("ObterListagemNFeResult"), QStringLiteral("string"));
    return descriptor;
}

void registerUnit(const UnitContext& context) {
    const QString name = QStringLiteral("InvoiceCareServicesSoap");
    // The result named last in each operation is spelled like an alias registered at the end; keep
    // the two in step.
    context.invokable.registerInterface(
        {name,
         {operation("ObterDadosNFe",
                    {stringParam("userName"), stringParam("Password"), stringParam("chaveNFe")},
                    "ObterDadosNFeResult"),
          operation("ObterListagemNFe",
                    {stringParam("userName"), stringParam("Password"), intParam("tipoNfe"),
                     stringParam("PeriodoMesAno")},
                    "ObterListagemNFeResult")}},
        DotNetDefaultServiceNamespace, QStringLiteral("utf-8"));
    // Unlike the freight services, no interface name stands between namespace and operation: for
    // ObterDadosNFe the namespace is followed directly by ObterDadosNFe.
    context.invokable.registerDefaultSoapAction(name, DotNetDefaultServiceNamespace +
                                                          QStringLiteral("%operationName%"));
    context.invokable.registerInvokeOptions(name, soap::InvokeStyle::DocumentLiteral);

    context.remotable.registerType(ObterDadosNFeResult(), DotNetDefaultServiceNamespace);
    context.remotable.registerType(ObterListagemNFeResult(), DotNetDefaultServiceNamespace);
}

} // namespace kavro::services::InvoiceCareServices1
