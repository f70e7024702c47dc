#pragma once

// Client declarations of the freight-management transport-document service (ICTe).

#include "RetornoEnvelope.h"
#include "ServiceUnit.h"

namespace kavro::services::WSCTe {

KAVRO_DECLARE_RETORNO_OF_BOOLEAN();

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WSCTe
