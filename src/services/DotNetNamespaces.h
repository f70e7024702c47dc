#pragma once

#include <QString>

namespace kavro::services {

// The namespace a .NET web service publishes under when none is set.
inline const QString DotNetDefaultServiceNamespace = QStringLiteral("http://tempuri.org/");
// Item elements of arrays of simple types ("int", "string").
inline const QString DotNetSerializationArraysNamespace =
    QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");

// The data-contract namespace the .NET serializer derives from a CLR namespace.
inline QString dataContractNamespace(const QString& clrNamespace) {
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + clrNamespace;
}

} // namespace kavro::services
