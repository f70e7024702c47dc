#pragma once

// Client declarations of the freight-management cargo-manifest service (IMDFe).

#include "RetornoEnvelope.h"
#include "ServiceUnit.h"

namespace kavro::services::WSMDFe {

KAVRO_DECLARE_RETORNO_OF_BOOLEAN();

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WSMDFe
