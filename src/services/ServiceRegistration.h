#pragma once

#include "ServiceSettings.h"

namespace kavro::services {

// Registers every service unit's interfaces and data contracts with the process-wide SOAP
// registries, unit by unit in the module's initialization order, then builds the boleto field
// map. Called once by the module's load routine; further calls while registered do nothing
// (the settings of the first call stay). When a registration fails, what was registered so far
// is withdrawn and the error propagates.
void registerAll(const ServiceSettings& settings = ServiceSettings());

// The unload counterpart: releases the field map, then withdraws every unit's registrations in
// reverse unit order. Does nothing when not registered.
void releaseAll();

bool isRegistered();

} // namespace kavro::services
