/*
 * Registers one SOAP interface with three operations whose parameters and results are all strings,
 * then its action pattern and its document/literal style. The three registry calls pass the same
 * interface name, which is what links them.
 */
#include "U_RoterizacaoVisilogWS.h"

#include "DotNetNamespaces.h"

namespace kavro::services::U_RoterizacaoVisilogWS {

void registerUnit(const UnitContext& context) {
    const QString name = QStringLiteral("VisiLog_Rotas_PRO_WSSoap");
    // getRotas takes one date, while getRotasPer replaces it with the pair dateI and dateF and so
    // has six parameters instead of five.
    context.invokable.registerInterface(
        {name,
         {operation("getRotas",
                    {stringParam("SeacAut"), stringParam("Lote"), stringParam("status"),
                     stringParam("codRota"), stringParam("date")},
                    "string"),
          operation("deletePedidosLote",
                    {stringParam("SeacAut"), stringParam("Lote"), stringParam("Justificativa")},
                    "string"),
          operation("getRotasPer",
                    {stringParam("SeacAut"), stringParam("Lote"), stringParam("status"),
                     stringParam("codRota"), stringParam("dateI"), stringParam("dateF")},
                    "string")}},
        DotNetDefaultServiceNamespace, QStringLiteral("utf-8"));
    // No separator is added here, so one can only come from the end of the constant.
    context.invokable.registerDefaultSoapAction(name, DotNetDefaultServiceNamespace +
                                                          QStringLiteral("%operationName%"));
    context.invokable.registerInvokeOptions(name, soap::InvokeStyle::DocumentLiteral);
}

} // namespace kavro::services::U_RoterizacaoVisilogWS
