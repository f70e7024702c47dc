/*
 * Keeps one list of company codes for the process behind a mutex. Writing replaces it whole and
 * reading formats it under the same lock, so a reader sees the old list or the new one, not a
 * mixture.
 */
#include "reports/CashFlowCompanyList.h"

#include <QLatin1Char>
#include <QStringList>
#include <mutex>

namespace cashflow {
namespace {

struct SelectedCompanies {
    std::mutex mutex;
    std::vector<int> codes;
};

SelectedCompanies& selected() {
    static SelectedCompanies list;
    return list;
}

} // namespace

void setSelectedCompanies(std::vector<int> codes) {
    SelectedCompanies& list = selected();
    const std::lock_guard lock(list.mutex);
    list.codes = std::move(codes);
}

QString selectedCompaniesJson() {
    SelectedCompanies& list = selected();
    const std::lock_guard lock(list.mutex);
    QStringList codes;
    for (const int code : list.codes)
        codes << QString::number(code);
    return QLatin1Char('[') + codes.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace cashflow
