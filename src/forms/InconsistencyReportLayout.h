#pragma once

#include "report/Pipeline.h"
#include "report/Report.h"

#include <memory>

namespace dbe {
class Query;
}

// The printed list of accounting inconsistencies: A4 portrait, a header with the company and
// the period (the labels pplbEmpresa and pplbPeriodo, filled before each run), one growing
// detail band per row with the whole error text, and a footer with the print date and page.
struct InconsistencyReport {
    std::unique_ptr<report::Pipeline> Q_Relatorio;
    std::unique_ptr<report::Report> Relatorio;
};

InconsistencyReport buildInconsistencyReport(dbe::Query& Q_Inconsistencia);
