/*
 * Holds one factory for the whole program, replaced by the setter and empty until one is
 * registered.
 */
#include "InconsistencyReportWindow.h"

namespace {
InconsistencyReportFactory& factory() {
    static InconsistencyReportFactory f;
    return f;
}
} // namespace

void setInconsistencyReportFactory(InconsistencyReportFactory f) {
    factory() = std::move(f);
}

const InconsistencyReportFactory& inconsistencyReportFactory() {
    return factory();
}
