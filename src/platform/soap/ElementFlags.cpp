/*
 * Renders element options as bracketed text, such as [ArrayItemName="item", Namespace="urn:x"],
 * omitting empty ones and returning an empty string when both are empty.
 */
#include "ElementFlags.h"

#include <QStringList>

namespace soap {

QString ElementOptions::text() const {
    QStringList parts;
    if (!arrayItemName.isEmpty())
        parts << QStringLiteral("ArrayItemName=\"%1\"").arg(arrayItemName);
    if (!nameSpace.isEmpty())
        parts << QStringLiteral("Namespace=\"%1\"").arg(nameSpace);
    if (parts.isEmpty())
        return {};
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace soap
