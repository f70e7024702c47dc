#pragma once

#include <QString>
#include <vector>

namespace kavro::demo {

// The five movement branches of the cash-flow report's main statement, each selected by its own
// conditions over the permitted companies, counted per company: columns codigo_empresa, linhas.
// Used to check and to show that a database has rows for every branch.
struct ReportBranch {
    QString name;
    QString sql;
};

const std::vector<ReportBranch>& reportBranches();

} // namespace kavro::demo
