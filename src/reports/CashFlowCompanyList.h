#pragma once

#include <QString>
#include <vector>

// Selection list 1 (the report's company filter) as the last run resolved it. The report's and
// the drill-down's statements bind it as a JSON array of codes instead of reading the session's
// table kavro.clausula_in: a session that may not write (a read-only login, a standby) cannot
// fill that table, and would see no company at all. One list per process, as the session's table
// holds one per session, so a drill-down opened after a run reads that run's companies.
namespace cashflow {

void setSelectedCompanies(std::vector<int> codes);

// "[5,12]"; "[]" when no run has chosen any company.
QString selectedCompaniesJson();

} // namespace cashflow
