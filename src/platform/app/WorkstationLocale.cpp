/*
 * Chooses the locale for numbers and replaces Qt's default only while that names no language, so a
 * second call changes nothing and returns false.
 */
#include "WorkstationLocale.h"

namespace app {

bool namesNoLocale(const QLocale& locale) {
    return locale.language() == QLocale::C;
}

QLocale numberLocaleFor(const QLocale& workstation) {
    return namesNoLocale(workstation) ? QLocale(QLocale::Portuguese, QLocale::Brazil) : workstation;
}

bool useWorkstationNumberLocale() {
    const QLocale current;
    if (!namesNoLocale(current))
        return false;
    QLocale::setDefault(numberLocaleFor(current));
    return true;
}

} // namespace app
