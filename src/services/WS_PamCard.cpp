/*
 * Registers a service whose one operation takes a request object and returns a list of key and
 * value fields. The extra calls describe the XML shape: unqualified elements and a fixed item name
 * for both field lists.
 */
#include "WS_PamCard.h"

namespace kavro::services::WS_PamCard {

void registerUnit(const UnitContext& context) {
    const QString name = QStringLiteral("WSTransacional");
    const QString execute = QStringLiteral("execute");
    const QString nameSpace = context.settings.pamCardNamespace();
    soap::InvokableRegistry& registry = context.invokable;

    registry.registerInterface(
        {name, {operation("execute", {typedParam("arg0", "requestTO")}, "responseTO")}}, nameSpace);
    registry.registerInvokeOptions(name, soap::InvokeStyle::DocumentLiteral);
    // The result is read from an element called return, which may be absent.
    registry.registerMethodInfo(name, execute, {}, QStringLiteral("return"),
                                soap::Optional | soap::Unqualified);
    registry.registerParamInfo(name, execute, QStringLiteral("arg0"), {}, {}, soap::Unqualified);
    // The result type is itself the list, so its item element is named here, on the parameter.
    registry.registerParamInfo(name, execute, QStringLiteral("return"), {}, {{}, FieldsItemName},
                               soap::Unqualified);

    soap::RemotableRegistry& classes = context.remotable;
    classes.registerClass(fieldTO::staticClassDescriptor(), nameSpace);
    classes.registerType(responseTO::staticTypeDescriptor(), nameSpace);
    classes.registerClass(requestTO::staticClassDescriptor(), nameSpace);
    // In the request the list is a property, so the same item name is attached to that property.
    classes.registerExternalPropertyName(requestTO::staticClassDescriptor(),
                                         QStringLiteral("fields"), {}, {{}, FieldsItemName});
}

} // namespace kavro::services::WS_PamCard
