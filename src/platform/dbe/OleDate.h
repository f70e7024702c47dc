#pragma once

#include "DbeExport.h"

#include <QDateTime>

namespace dbe {

// OLE automation dates: days since 30 December 1899, the fraction being the time of day.
DBE_EXPORT double toOleDate(const QDateTime& value);
DBE_EXPORT QDateTime fromOleDate(double days);

} // namespace dbe
