#pragma once

// Client declarations of the VisiLog routing service (VisiLog_Rotas_PRO_WSSoap).

#include "ServiceUnit.h"

namespace kavro::services::U_RoterizacaoVisilogWS {

void registerUnit(const UnitContext& context);

} // namespace kavro::services::U_RoterizacaoVisilogWS
