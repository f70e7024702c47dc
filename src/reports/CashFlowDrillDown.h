#pragma once

#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowFigure.h"

#include <QString>

namespace dbe {
class Query;
}

// The rows behind one figure of the cash-flow report, read on the library's alias with the
// parameters of the run that printed it and that run's companies (selection list 1, as the run
// resolved it: see CashFlowCompanyList.h).
namespace cashflow {

// Closes the query, gives it the statement for the figure's block, binds the run's parameters
// and the figure's keys by name and opens it. Database errors propagate.
void openDrillDown(dbe::Query& query, const CashFlowFigure& figure,
                   const CashFlowDataSets::Parameters& parameters);

// The sum of the rows' VALOR_CONTADO, rounded to cents: the figure the rows explain.
double drillDownTotal(const dbe::Query& query);

// Column titles of the drill-down rows, by field name.
QString drillDownTitle(const QString& field);

} // namespace cashflow
