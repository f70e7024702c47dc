#pragma once

// Client declarations of the ATM cargo-insurance endorsement service (ATMWebSvrPortType).

#include "ServiceUnit.h"

namespace kavro::services::U_AverbacaoSeguroATM {

void registerUnit(const UnitContext& context);

} // namespace kavro::services::U_AverbacaoSeguroATM
