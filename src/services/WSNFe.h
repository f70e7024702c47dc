#pragma once

// Client declarations of the freight-management invoice service (INFe).

#include "RetornoEnvelope.h"
#include "ServiceUnit.h"

namespace kavro::services::WSNFe {

KAVRO_DECLARE_RETORNO_OF_BOOLEAN();

void registerUnit(const UnitContext& context);

} // namespace kavro::services::WSNFe
