#pragma once

#include <QString>

namespace kavro::services {

// Constants here and in the units are constant-initialized: the module may register the services
// from its load routine, before dynamically initialized globals of other files exist.

// The namespace a .NET web service publishes under when none is set.
inline constexpr QLatin1String DotNetDefaultServiceNamespace{"http://tempuri.org/"};
// Item elements of arrays of simple types ("int", "string").
inline constexpr QLatin1String DotNetSerializationArraysNamespace{
    "http://schemas.microsoft.com/2003/10/Serialization/Arrays"};

// The data-contract namespace the .NET serializer derives from a CLR namespace.
inline QString dataContractNamespace(const QString& clrNamespace) {
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + clrNamespace;
}

} // namespace kavro::services
