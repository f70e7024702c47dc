/*
 * Registers a SOAP interface with a single operation, three strings in and one string out, under
 * the namespace from the settings and with document/literal messages instead of the default style.
 */
#include "WSIntegracaoSafeTrace.h"

namespace kavro::services::WSIntegracaoSafeTrace {

void registerUnit(const UnitContext& context) {
    const QString name = QStringLiteral("LeitorCarnesWS");
    context.invokable.registerInterface(
        {name,
         {operation("xml", {stringParam("xml"), stringParam("codigoEmpresa"), stringParam("senha")},
                    "string")}},
        context.settings.safeTraceNamespace(), QStringLiteral("UTF-8"));
    context.invokable.registerInvokeOptions(name, soap::InvokeStyle::DocumentLiteral);
}

} // namespace kavro::services::WSIntegracaoSafeTrace
