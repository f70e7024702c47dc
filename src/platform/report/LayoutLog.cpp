/*
 * Holds the single definition of the declared logging category.
 */
#include "LayoutLog.h"

namespace report {

// The QtInfoMsg threshold disables debug messages unless a rule enables them.
Q_LOGGING_CATEGORY(lcReportLayout, "kavro.report.layout", QtInfoMsg)

} // namespace report
