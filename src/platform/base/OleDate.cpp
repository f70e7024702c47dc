#include "OleDate.h"

#include <cmath>

namespace base {
namespace {
const QDate oleEpoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;
} // namespace

double toOleDate(const QDateTime& value) {
    const double days = double(oleEpoch.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / msPerDay;
    // Before the epoch the fraction counts away from zero as well (OLE's convention).
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromOleDate(double days) {
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const QDate date = oleEpoch.addDays(qint64(whole));
    const int ms = int(std::llround(fraction * msPerDay));
    return date.startOfDay().addMSecs(ms);
}

} // namespace base
