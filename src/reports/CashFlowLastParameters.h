#pragma once

#include "reports/CashFlowRun.h"

#include <optional>

// The parameters of the user's last run of the report, kept in the user's own settings
// (QSettings, user scope) and offered when the window opens next time.
void rememberCashFlowParameters(const CashFlowRunParameters& parameters);
// None before the first run, or when what was kept is no usable period.
std::optional<CashFlowRunParameters> rememberedCashFlowParameters();
