#pragma once

// Client declarations of the SafeTrace meat-traceability reader (LeitorCarnesWS).

#include "ServiceUnit.h"

namespace kavro::services::WSIntegracaoSafeTrace {

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WSIntegracaoSafeTrace
