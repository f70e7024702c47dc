#pragma once

#include <QLoggingCategory>

namespace report {

// Layout notes for report designers: elements whose content does not fit their box. Off by
// default; QT_LOGGING_RULES="kavro.report.layout.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lcReportLayout)

} // namespace report
