#pragma once

// Client declarations of the Ravex route-planning and delivery-tracking platform: its SOAP
// binding and its HTTP GET and POST bindings.

#include "ServiceUnit.h"

namespace kavro::services::WSIntegracaoRavex {

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WSIntegracaoRavex
