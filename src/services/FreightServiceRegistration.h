#pragma once

#include "ServiceUnit.h"

#include <span>

namespace kavro::services {

// The CLR namespace of the freight-management services' response envelopes.
inline constexpr QLatin1String FreightEnvelopeClrNamespace{"SGT.WebService"};

// Registers one interface of the freight-management services (ICargas, INFe, ICTe, IMDFe): the
// .NET default namespace, "utf-8", the action "<namespace><interface>/%operationName%",
// document/literal, and per operation its method information and the information of its result
// element. The services' operation parameters are not described: their schemas are not part of
// this build.
void registerFreightInterface(soap::InvokableRegistry& registry, const QString& interfaceName,
                              std::span<const char* const> operationNames);

// The name of an operation's result element and of its return value.
QString freightResultName(const QString& operation);

} // namespace kavro::services
